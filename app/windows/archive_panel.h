// The main window's archives: the navigation tool bar, the notebook with the
// time and operational archive tables, the buttons' auto-repeat, Home/End in
// a table and the right-click detail of an operational record.
#pragma once

#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "app/shell/table_navigation.h"
#include "app/windows/app_context.h"
#include "app/windows/archive_table_model.h"
#include "app/windows/window_dispatcher.h"
#include "core/archive_kind.h"

namespace zt::app {

class ArchivePanel final : public QWidget {
  Q_OBJECT

 public:
  ArchivePanel(AppContext& context, WindowDispatcher& dispatcher, QWidget* parent);

  // The current table row (1..N-1) of the archive.
  std::size_t CurrentRow(ArchiveKind kind) const;
  void SelectRow(ArchiveKind kind, std::size_t row);
  // ShowMainWindow: a button held down before must not go on stepping.
  shell::AutoRepeat& Repeat() { return autoRepeat_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The views after the tables were reset.
  void TablesReset();
  QTableView* BuildTable(ArchiveTableModel& model, const std::vector<int>& widths, const char* name);
  QTableView* View(ArchiveKind kind) const;
  // The archive of the notebook's current page; none for another page.
  std::optional<ArchiveKind> CurrentKind() const;
  std::size_t RowCount(ArchiveKind kind) const;
  void Navigate(const std::function<std::size_t(std::size_t rows, std::size_t row)>& move);
  void Step(shell::RowStep step);
  void PressRepeat(shell::RepeatButton button);

  // Handlers.
  void bFirstClick();
  void bLastClick();
  void bNextClick();
  void bPrevClick();
  void bCurrClick();
  void bNextMouseDown();
  void bPrevMouseDown();
  void bNavMouseUp();
  void tKlav_PNTimer();
  void sg_CurArcMouseUp();

  AppContext& ctx_;
  WindowDispatcher& dispatcher_;
  QToolButton* bFirst = nullptr;
  QToolButton* bLast = nullptr;
  QToolButton* bNext = nullptr;
  QToolButton* bPrev = nullptr;
  QToolButton* bCurr = nullptr;
  QTabWidget* TN_SelectArc = nullptr;
  QTableView* sg_DateArc = nullptr;
  QTableView* sg_CurArc = nullptr;
  QTimer tKlav_PN;
  shell::AutoRepeat autoRepeat_;
};

}  // namespace zt::app
