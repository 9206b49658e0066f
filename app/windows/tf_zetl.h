// The main window: the menus of every action on data over three panels, the
// recorder's header, the archive tables and the protocol log. Other windows
// change the shown data; the panels redraw from there.
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QMenuBar>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/windows/app_context.h"
#include "app/windows/window_dispatcher.h"
#include "core/archive_kind.h"

namespace zt::app {

class ArchivePanel;
class HeaderPanel;
class ProtocolLogPanel;

class TfZetl final : public QDialog {
  Q_OBJECT

 public:
  TfZetl(AppContext& context, WindowDispatcher& dispatcher, QWidget* parent = nullptr);
  ~TfZetl() override;

  // ShowMainWindow's preparation, before the modal showing.
  void PrepareForShow(bool withIdentification);
  // Empty name: the image file.
  void LoadIntoMainWindow(const std::filesystem::path& fileName);
  void ShowReadWriteMenus(bool visible);
  // The current table row (1..N-1) of the archive.
  std::size_t CurrentRow(ArchiveKind kind) const;
  void SelectRow(ArchiveKind kind, std::size_t row);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildMenus();
  std::unique_ptr<QFileDialog> ZtFileDialog(const QString& title, const char* name, QFileDialog::AcceptMode mode);
  static std::optional<std::filesystem::path> ChosenFile(QFileDialog& dialog);

  // Handlers.
  void rdFileClick();
  void SaveFileClick();
  void mZT_ReadClick();
  void mZT_WriteClick();
  void mZT_ReportClick();
  void mZT_HelpClick();
  void mZT_EscClick();

  AppContext& ctx_;
  WindowDispatcher& dispatcher_;
  QMenuBar* MainMenu1 = nullptr;
  QAction* mZT_Read = nullptr;
  QAction* mZT_Write = nullptr;
  HeaderPanel* header_ = nullptr;
  ProtocolLogPanel* log_ = nullptr;
  ArchivePanel* archives_ = nullptr;
};

}  // namespace zt::app
