/*
 * Builds the main window: a menu bar, plus a vertical splitter with the header and protocol-log
 * panels above the archive panel. Menu actions call shell commands and ask the window dispatcher
 * for the password, report and about windows, each shown modally. The read and write menus follow
 * ShownData's RecorderFound signal. The close box and Esc are refused, so "ВЫХОД" is the only
 * exit, and it also closes the parent. Opening and saving use a non-native dialog filtered to *.zt
 * and rooted at the report folder.
 */
#include "app/windows/tf_zetl.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/shell/main_commands.h"
#include "app/shell/save_command.h"
#include "app/windows/archive_panel.h"
#include "app/windows/file_dialog_look.h"
#include "app/windows/header_panel.h"
#include "app/windows/load_into_main_window.h"
#include "app/windows/protocol_log_panel.h"
#include "app/windows/text_codec.h"
#include "core/conversions.h"

namespace zt::app {

namespace {

const QString kTitle = QStringLiteral("\"Регистратор магнитного поля\" ");
const QString kZtFilter = QStringLiteral("Файл в формате (*.zt)");

}  // namespace

// A title hint with CustomizeWindowHint and no close-button hint asks for a title bar without a
// close box.
TfZetl::TfZetl(AppContext& context, WindowDispatcher& dispatcher, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(context),
      dispatcher_(dispatcher) {
  setObjectName(QStringLiteral("fZetl"));
  setWindowTitle(kTitle);
  setAccessibleName(kTitle);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildMenus();
  layout->setMenuBar(MainMenu1);
  auto* panProgP = new QWidget(this);
  panProgP->setObjectName(QStringLiteral("panProgP"));
  panProgP->setAccessibleName(QStringLiteral("panProgP"));
  auto* top = new QVBoxLayout(panProgP);
  header_ = new HeaderPanel(ctx_, panProgP);
  log_ = new ProtocolLogPanel(ctx_.log, panProgP);
  top->addWidget(header_);
  top->addWidget(log_);
  archives_ = new ArchivePanel(ctx_, dispatcher_, this);
  auto* sZT = new QSplitter(Qt::Vertical, this);
  sZT->setObjectName(QStringLiteral("sZT"));
  sZT->setAccessibleName(QStringLiteral("sZT"));
  sZT->addWidget(panProgP);
  sZT->addWidget(archives_);
  // Stretch factor 1 on the archive panel (index 1) gives it the extra height as the window grows.
  // Non-collapsible children keep both parts visible.
  sZT->setStretchFactor(1, 1);
  sZT->setChildrenCollapsible(false);
  layout->addWidget(sZT);

  // Connected before the first hide, so every later RecorderFound signal shows or hides the read
  // and write menus.
  connect(&ctx_.shown, &ShownData::RecorderFound, this, &TfZetl::ShowReadWriteMenus);
  ShowReadWriteMenus(false);
  // The tables are emptied, then the shown data reports a table reset and a header write, so every
  // panel first draws from empty data.
  zt::ResetArchiveTables(ctx_.tables);
  ctx_.shown.TablesWereReset();
  ctx_.shown.HeaderWritten();
}

TfZetl::~TfZetl() = default;

// The add lambda puts an action straight on the menu bar as a top-level item without a submenu.
// "ФАЙЛ" is a real submenu, so its two items are built by hand. The read and write actions are
// kept so ShowReadWriteMenus can toggle them.
void TfZetl::BuildMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MainMenu1->setAccessibleName(QStringLiteral("MainMenu1"));
  auto add = [this](QMenuBar* bar, const QString& caption, const char* name, void (TfZetl::*handler)()) {
    QAction* action = bar->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  QMenu* file = MainMenu1->addMenu(QStringLiteral("ФАЙЛ"));
  file->setObjectName(QStringLiteral("mZT_File"));
  file->setAccessibleName(QStringLiteral("ФАЙЛ"));
  file->menuAction()->setObjectName(QStringLiteral("mZT_File"));
  QAction* open = file->addAction(QStringLiteral("ОТКРЫТЬ ФАЙЛ  *.zt"));
  open->setObjectName(QStringLiteral("rdFile"));
  connect(open, &QAction::triggered, this, &TfZetl::rdFileClick);
  QAction* save = file->addAction(QStringLiteral("СОХРАНИТЬ ФАЙЛ КАК  *.zt"));
  save->setObjectName(QStringLiteral("SaveFile"));
  connect(save, &QAction::triggered, this, &TfZetl::SaveFileClick);
  mZT_Read = add(MainMenu1, QStringLiteral("ЧТЕНИЕ"), "mZT_Read", &TfZetl::mZT_ReadClick);
  mZT_Write = add(MainMenu1, QStringLiteral("ЗАПИСЬ"), "mZT_Write", &TfZetl::mZT_WriteClick);
  add(MainMenu1, QStringLiteral("ОТЧЕТ"), "mZT_Report", &TfZetl::mZT_ReportClick);
  add(MainMenu1, QStringLiteral("О ПРОГРАММЕ"), "mZT_Help", &TfZetl::mZT_HelpClick);
  add(MainMenu1, QStringLiteral("ВЫХОД"), "mZT_Esc", &TfZetl::mZT_EscClick);
}

// The order matters. The shell prepares the state, image and tables with the archive panel's
// repeat setting, and the reset is announced. Identification, when asked for, goes into the image
// before HeaderWritten, so the header panel draws it. The clock handler runs once so the time
// shows at once.
void TfZetl::PrepareForShow(bool withIdentification) {
  log_->ShowIfSwitchedOn();
  shell::PrepareMainWindow(ctx_.state, ctx_.image, ctx_.tables, archives_->Repeat());
  ctx_.shown.TablesWereReset();
  if (withIdentification) shell::WriteIdentification(ctx_.state, ctx_.image);
  ctx_.shown.HeaderWritten();
  header_->tCurDateTTimer();
  // Maximised also where no window manager does it.
  if (const QScreen* s = screen()) setGeometry(s->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
}

void TfZetl::LoadIntoMainWindow(const std::filesystem::path& fileName) {
  app::LoadIntoMainWindow(ctx_, dispatcher_, fileName);
}

void TfZetl::ShowReadWriteMenus(bool visible) {
  mZT_Read->setVisible(visible);
  mZT_Write->setVisible(visible);
}

// Both delegate to the archive panel, which holds the table selection.
std::size_t TfZetl::CurrentRow(ArchiveKind kind) const { return archives_->CurrentRow(kind); }
void TfZetl::SelectRow(ArchiveKind kind, std::size_t row) { archives_->SelectRow(kind, row); }

void TfZetl::closeEvent(QCloseEvent* event) {
  // No close box, yet a window manager may give one: closing would drop the data shown.
  // "ВЫХОД" is the way out.
  event->ignore();
}

void TfZetl::keyPressEvent(QKeyEvent* event) {
  // Esc must not close the main window; it has no close box either.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  // A hidden switch for the protocol log, for service staff.
  if (event->key() == Qt::Key_D && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
    log_->ToggleSwitch();
    return;
  }
  QDialog::keyPressEvent(event);
}

std::unique_ptr<QFileDialog> TfZetl::ZtFileDialog(const QString& title, const char* name,
                                                  QFileDialog::AcceptMode mode) {
  // The dialog is parented to this window but returned as a unique_ptr, so it is destroyed when
  // the caller's handler returns.
  auto dialog = std::make_unique<QFileDialog>(this, title);
  dialog->setObjectName(QString::fromLatin1(name));
  dialog->setAccessibleName(QString::fromLatin1(name));
  // The program's own dialog: the same in every desktop, and testable.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(mode);
  dialog->setNameFilter(kZtFilter);
  dialog->setDirectory(QString::fromStdString(ctx_.state.files.ReportFolder().string()));
  LookRussianWithWholeColumns(*dialog);
  return dialog;
}

// Yields nothing when the dialog is cancelled or returns no selection. Otherwise the first
// selected path is converted through toStdString.
std::optional<std::filesystem::path> TfZetl::ChosenFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

// The shell records the open command before the dialog appears. ExistingFile allows only files
// that exist. A cancelled dialog loads nothing.
void TfZetl::rdFileClick() {
  shell::OpenCommand(ctx_.state);
  const auto OpenFile = ZtFileDialog(QStringLiteral("Открыть"), "OpenFile", QFileDialog::AcceptOpen);
  OpenFile->setFileMode(QFileDialog::ExistingFile);
  if (const auto chosen = ChosenFile(*OpenFile)) LoadIntoMainWindow(*chosen);
}

// When the shell finds nothing to save, no dialog is shown. The proposed name is built from the
// shown serial number and the context's clock, then converted from CP1251.
void TfZetl::SaveFileClick() {
  const std::string serial = shell::ShownSerialText(ctx_.image);
  if (!shell::HasDataToSave(ctx_.state, serial, ctx_.messages)) return;
  const auto saveFl_ZT = ZtFileDialog(QStringLiteral("Сохранить как"), "saveFl_ZT", QFileDialog::AcceptSave);
  // The overwrite question is the program's own, asked for the name it will really write.
  saveFl_ZT->setOption(QFileDialog::DontConfirmOverwrite);
  saveFl_ZT->selectFile(FromCp1251(DefaultSaveName(serial, ctx_.clock)));
  if (const auto chosen = ChosenFile(*saveFl_ZT)) shell::SaveShownData(ctx_.state, *chosen, ctx_.messages);
}

// Reading always passes through the password window first.
void TfZetl::mZT_ReadClick() {
  shell::ReadCommand(ctx_.state);
  dispatcher_.OpenPasswordWindow();
}

// When WriteCommand refuses the shown serial number, the password window is not opened.
void TfZetl::mZT_WriteClick() {
  if (!shell::WriteCommand(ctx_.state, shell::ShownSerialText(ctx_.image), ctx_.messages)) return;
  dispatcher_.OpenPasswordWindow();
}

void TfZetl::mZT_ReportClick() { dispatcher_.OpenReportWindow(); }
void TfZetl::mZT_HelpClick() { dispatcher_.OpenAboutWindow(); }

void TfZetl::mZT_EscClick() {
  // Ends the program: the start window closes once this modal showing returns.
  done(QDialog::Accepted);
  // Only a parent that exists is closed.
  if (parentWidget()) parentWidget()->close();
}



}  // namespace zt::app
