/*
 * Shows one modal message box per call for the four MessageKind values, mapping each kind to a Qt
 * icon and a Russian title and decoding the Windows-1251 text for Qt. Confirmations get "Да" and
 * "Нет" and report which one was pressed; the other kinds get a single OK and report true.
 */
#include "app/windows/qt_messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "app/windows/text_codec.h"

namespace zt::app {

namespace {

QMessageBox::Icon IconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Confirmation: return QMessageBox::Question;
  }
  // Reached only for a value outside the four named kinds: the box then has no icon, and TitleOf
  // gives an empty title.
  return QMessageBox::NoIcon;
}

QString TitleOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return QStringLiteral("Предупреждение");
    case MessageKind::Error: return QStringLiteral("Ошибка");
    case MessageKind::Information: return QStringLiteral("Информация");
    case MessageKind::Confirmation: return QStringLiteral("Подтверждение");
  }
  return {};
}

}  // namespace

bool QtMessages::Show(MessageKind kind, std::string_view text) {
  // Over the window in front, even when the program has not the focus: a box without one
  // belongs to no window, and a window manager may stack it anywhere.
  QWidget* parent = QApplication::activeModalWidget();
  if (!parent) parent = QApplication::activeWindow();
  QMessageBox box(IconOf(kind), TitleOf(kind), FromCp1251(text), QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("MessageBox"));
  box.setAccessibleName(box.windowTitle());
  if (kind == MessageKind::Confirmation) {
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    yes->setAccessibleName(yes->text());
    no->setAccessibleName(no->text());
    // Enter and Esc both land on "Нет", so pressing either answers no.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Esc makes clickedButton the escape button, "Нет", so only a press on "Да" returns true.
    return box.clickedButton() == yes;
  }
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  ok->setAccessibleName(ok->text());
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
  // These kinds report true however the box was closed.
  return true;
}

}  // namespace zt::app
