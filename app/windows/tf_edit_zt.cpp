/*
 * Builds the parameter editor over shell::ParameterEditor. Three line edits show the texts the
 * editor opened with, decoded from Windows-1251, and a check box holds the clock-correction
 * choice. "ДА" encodes the texts back and confirms them with the box state; "ОТМЕНА" cancels.
 * Either way, done() lets the editor close onto the header image; when it reports a write, done()
 * records the earlier texts, tells the shown data and defers the writing window.
 */
#include "app/windows/tf_edit_zt.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QValidator>
#include <QVBoxLayout>

#include "app/windows/centre_on_screen.h"
#include "app/windows/plain_button.h"
#include "app/windows/release_keys.h"
#include "app/windows/text_codec.h"

namespace zt::app {

namespace {

// Only what the recorder keeps can be typed: 30 characters of Windows-1251, no control characters.
class RecorderTextValidator final : public QValidator {
 public:
  using QValidator::QValidator;
  // Each edit is checked as a whole; a text the shell refuses is Invalid, so the edit keeps its
  // previous content.
  State validate(QString& input, int&) const override {
    return shell::IsRecorderText(input.toStdString()) ? Acceptable : Invalid;
  }
};

}  // namespace

TfEdit_ZT::TfEdit_ZT(AppContext& context, WindowDispatcher& dispatcher, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ctx_(context), dispatcher_(dispatcher), editor_(context.image) {
  setObjectName(QStringLiteral("fEdit_ZT"));
  setWindowTitle(QStringLiteral("ПАРАМЕТРЫ РЕГИСТРАТОРА"));
  setAccessibleName(windowTitle());
  setFixedSize(356, 243);
  // The editor opens with the flag cleared; only "ДА" with the box ticked sets it.
  ctx_.state.clockCorrection = false;

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(2);
  outer->addWidget(Panel1);
  auto* layout = new QVBoxLayout(Panel1);

  auto* fields = new QGridLayout;
  const struct {
    const char* name;
    const char* caption;
  } edits[] = {{"Factory", "Предприятие"}, {"Tube", "Ветка трубопровода"}, {"Meter", "Счетчик"}};
  // One validator, owned by the dialog, serves all three edits.
  auto* validator = new RecorderTextValidator(this);
  // edits_ has three slots and the table three rows, so i indexes both of them and the opening
  // texts.
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    const QString caption = QString::fromUtf8(edits[i].caption);
    auto* label = new QLabel(caption, Panel1);
    auto* edit = new QLineEdit(Panel1);
    edit->setObjectName(QString::fromLatin1(edits[i].name));
    edit->setAccessibleName(caption);
    edit->setMaxLength(static_cast<int>(shell::kRecorderTextLength));
    edit->setValidator(validator);
    edit->setText(FromCp1251(editor_.OpeningTexts()[i]));
    label->setBuddy(edit);
    fields->addWidget(label, static_cast<int>(i), 0);
    fields->addWidget(edit, static_cast<int>(i), 1);
    edits_[i] = edit;
  }
  layout->addLayout(fields);

  chDateTime = new QCheckBox(QStringLiteral("Коррекция часов по часам компьютера"), Panel1);
  chDateTime->setObjectName(QStringLiteral("chDateTime"));
  chDateTime->setAccessibleName(chDateTime->text());
  // The text on the left of the box.
  chDateTime->setLayoutDirection(Qt::RightToLeft);
  layout->addWidget(chDateTime, 0, Qt::AlignLeft);
  auto* Label1 = new QLabel(QStringLiteral("дата и время устанавливаются при уста-\nновленном флаге по часам компьютера"),
                            Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setStyleSheet(QStringLiteral("color: #800000;"));
  layout->addWidget(Label1);

  Yes = PlainButton(Panel1, "Yes", QStringLiteral("ДА"));
  No = PlainButton(Panel1, "No", QStringLiteral("ОТМЕНА"));
  layout->addLayout(CentredRow({Yes, No}));
  connect(Yes, &QPushButton::clicked, this, &TfEdit_ZT::YesClick);
  connect(No, &QPushButton::clicked, this, &TfEdit_ZT::NoClick);

  setTabOrder(edits_[0], edits_[1]);
  setTabOrder(edits_[1], edits_[2]);
  // Tab runs through the three texts, then "ОТМЕНА" before "ДА", then the check box.
  setTabOrder(edits_[2], No);
  setTabOrder(No, Yes);
  setTabOrder(Yes, chDateTime);
  // The two callbacks give the keys the same effect as "ДА" and "ОТМЕНА".
  new ReleaseKeys(*this, [this] { YesClick(); }, [this] { NoClick(); });
  edits_[0]->setFocus();
  CentreOnScreen(*this);
}

void TfEdit_ZT::YesClick() {
  shell::EditorTexts typed;
  // The texts are encoded to Windows-1251, in field order, before the editor sees them.
  for (std::size_t i = 0; i < edits_.size(); ++i) typed[i] = ToCp1251(edits_[i]->text());
  editor_.Confirm(std::move(typed), chDateTime->isChecked());
  accept();
}

void TfEdit_ZT::NoClick() {
  editor_.Cancel();
  reject();
}

void TfEdit_ZT::done(int result) {
  // done can be reached more than once; closed_ keeps the close, the header notice and the
  // deferred window to the first call.
  if (!closed_) {
    closed_ = true;
    // Taken before Close so the texts as they were ahead of this edit can be stored in
    // textsBeforeWriting.
    const shell::EditorTexts before = shell::EditedHeaderTexts(ctx_.image);
    // Close gets the header image and the clock-correction flag; the steps below happen only when
    // it returns true.
    if (editor_.Close(ctx_.image, ctx_.state.clockCorrection)) {
      ctx_.state.textsBeforeWriting = before;
      ctx_.shown.HeaderWritten();
      // The writing window opens once this one is gone.
      dispatcher_.OpenWriteWindowDeferred();
    }
  }
  QDialog::done(result);
}


}  // namespace zt::app
