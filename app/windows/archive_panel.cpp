/*
 * Builds the archive area of the main window and moves the current row of its two table views. The
 * views show models taken from the shared ShownData. Row numbers pass between view rows and table
 * rows through ArchiveTableModel's TableRow and ViewRow, and the row arithmetic comes from the
 * shell navigation helpers. Tool-bar buttons and the auto-repeat timer act on the table of the
 * notebook's current page; Home and End act on the table that got the key. Every route ends in
 * SelectRow, and after a reset of the tables both views go back to their first cell.
 */
#include "app/windows/archive_panel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/windows/text_codec.h"
#include "core/archive_table.h"

namespace zt::app {

namespace {
// Height in pixels of every data row and of the column title row; as the minimum section size it
// also keeps rows from shrinking below it.
constexpr int kRowHeight = 20;
}  // namespace

ArchivePanel::ArchivePanel(AppContext& context, WindowDispatcher& dispatcher, QWidget* parent)
    : QWidget(parent), ctx_(context), dispatcher_(dispatcher) {
  setObjectName(QStringLiteral("panArch"));
  setAccessibleName(QStringLiteral("panArch"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* toolBar = new QToolBar(this);
  toolBar->setObjectName(QStringLiteral("ToolBar_But"));
  toolBar->setAccessibleName(QStringLiteral("ToolBar_But"));
  toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Each button gets a separator before it, including the first. Its object and accessible names
  // are the given name, and the hint serves as both tooltip and accessible description.
  auto button = [&](const char* name, const QString& text, const QString& hint) {
    toolBar->addSeparator();
    auto* b = new QToolButton(toolBar);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString::fromLatin1(name));
    b->setAccessibleDescription(hint);
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumWidth(40);
    toolBar->addWidget(b);
    return b;
  };
  bFirst = button("bFirst", QStringLiteral("|◄"), QStringLiteral("Первая строка таблицы\r\n(кл. Home)"));
  bLast = button("bLast", QStringLiteral("►|"), QStringLiteral("Последняя строка таблицы\r\n(кл. End)"));
  bNext = button("bNext", QStringLiteral("▼"), QStringLiteral("Шаг по таблице вниз"));
  bPrev = button("bPrev", QStringLiteral("▲"), QStringLiteral("Шаг по таблице вверх"));
  bCurr = button("bCurr", QStringLiteral("●"), QStringLiteral("Последняя текущая запись\r\n(кл. F3)"));
  connect(bFirst, &QToolButton::clicked, this, &ArchivePanel::bFirstClick);
  connect(bLast, &QToolButton::clicked, this, &ArchivePanel::bLastClick);
  connect(bNext, &QToolButton::clicked, this, &ArchivePanel::bNextClick);
  connect(bPrev, &QToolButton::clicked, this, &ArchivePanel::bPrevClick);
  connect(bCurr, &QToolButton::clicked, this, &ArchivePanel::bCurrClick);
  // Besides the click, pressing and releasing ▼ or ▲ drive the auto-repeat, so holding the button
  // steps repeatedly while the click still gives its own step.
  connect(bNext, &QToolButton::pressed, this, &ArchivePanel::bNextMouseDown);
  connect(bPrev, &QToolButton::pressed, this, &ArchivePanel::bPrevMouseDown);
  connect(bNext, &QToolButton::released, this, &ArchivePanel::bNavMouseUp);
  connect(bPrev, &QToolButton::released, this, &ArchivePanel::bNavMouseUp);
  layout->addWidget(toolBar);

  TN_SelectArc = new QTabWidget(this);
  TN_SelectArc->setObjectName(QStringLiteral("TN_SelectArc"));
  TN_SelectArc->setAccessibleName(QStringLiteral("TN_SelectArc"));
  // The first width is the row header's fixed width, and the rest go to the model's columns in
  // order: in the time archive the row header is 50 px wide and model column 0 gets 120 px.
  sg_DateArc = BuildTable(ctx_.shown.Model(ArchiveKind::Time), {50, 120, 76, 103, 122, 98, 307}, "sg_DateArc");
  sg_CurArc =
      BuildTable(ctx_.shown.Model(ArchiveKind::Operational), {47, 120, 95, 110, 85, 107, 80, 123, 104}, "sg_CurArc");
  sg_CurArc->setToolTip(QStringLiteral("Правая кнопка мышки вызывает подсказку записи строки"));
  TN_SelectArc->addTab(sg_DateArc, QStringLiteral("Временной архив"));
  TN_SelectArc->addTab(sg_CurArc, QStringLiteral("Оперативный архив"));
  TN_SelectArc->setCurrentIndex(0);
  layout->addWidget(TN_SelectArc, 1);

  // The period comes from AutoRepeat. The timer runs only between a press that enables repeating
  // and the tick after which AutoRepeat reports the timer disabled.
  tKlav_PN.setInterval(shell::AutoRepeat::kIntervalMs);
  connect(&tKlav_PN, &QTimer::timeout, this, &ArchivePanel::tKlav_PNTimer);
  connect(&ctx_.shown, &ShownData::TablesReset, this, &ArchivePanel::TablesReset);
}

QTableView* ArchivePanel::BuildTable(ArchiveTableModel& model, const std::vector<int>& widths, const char* name) {
  auto* view = new QTableView(this);
  view->setObjectName(QString::fromLatin1(name));
  view->setAccessibleName(QString::fromLatin1(name));
  view->setModel(&model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setShowGrid(true);
  view->setWordWrap(false);
  QHeaderView* rows = view->verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setMinimumSectionSize(kRowHeight);
  rows->setDefaultSectionSize(kRowHeight);
  // The vertical header is the table's first visible column, so it takes the first width and keeps
  // it whatever its text.
  rows->setFixedWidth(widths.front());
  rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QHeaderView* columns = view->horizontalHeader();
  columns->setFixedHeight(kRowHeight);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->setHighlightSections(false);
  rows->setHighlightSections(false);
  QFont cellFont(QStringLiteral("Arial"));
  cellFont.setStyleHint(QFont::SansSerif);
  cellFont.setPixelSize(11);
  view->setFont(cellFont);
  columns->setFont(cellFont);
  rows->setFont(cellFont);
  // A reset of the model forgets the widths; they are the table's own.
  auto applyWidths = [columns, widths] {
    // Section c-1 gets widths[c] because widths[0] already went to the row header.
    for (std::size_t c = 1; c < widths.size(); ++c) columns->resizeSection(static_cast<int>(c) - 1, widths[c]);
  };
  applyWidths();
  connect(&model, &QAbstractItemModel::modelReset, view, applyWidths);
  // The first column's title sits in the corner, above the fixed column.
  if (auto* corner = view->findChild<QAbstractButton*>()) {
    auto* title = new QLabel(FromCp1251(TimeArchiveTitles()[0]), corner);
    title->setFont(cellFont);
    title->setIndent(3);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 0, 0);
    cornerLayout->addWidget(title);
  }
  // Keys go to the view itself and mouse presses go to its viewport, so eventFilter watches both.
  view->installEventFilter(this);
  view->viewport()->installEventFilter(this);
  return view;
}

void ArchivePanel::TablesReset() {
  // View row 0, column 0 becomes current in each view, whichever page is shown.
  for (QTableView* view : {sg_DateArc, sg_CurArc}) view->setCurrentIndex(view->model()->index(0, 0));
}

QTableView* ArchivePanel::View(ArchiveKind kind) const { return kind == ArchiveKind::Time ? sg_DateArc : sg_CurArc; }

std::optional<ArchiveKind> ArchivePanel::CurrentKind() const {
  // Page indexes follow the order the tabs were added: 0 is the time archive and 1 the operational
  // one.
  switch (TN_SelectArc->currentIndex()) {
    case 0: return ArchiveKind::Time;
    case 1: return ArchiveKind::Operational;
    default: return std::nullopt;
  }
}

std::size_t ArchivePanel::CurrentRow(ArchiveKind kind) const {
  const QTableView* view = View(kind);
  // Without a current index the view counts as being on view row 0, which TableRow then maps to a
  // table row.
  const int row = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
  return ArchiveTableModel::TableRow(row);
}

void ArchivePanel::SelectRow(ArchiveKind kind, std::size_t row) {
  QTableView* view = View(kind);
  // The current column is kept, so moving rows does not jump the cursor back to the first column;
  // without a current index column 0 is used, and scrollTo brings the new row into sight.
  const int column = view->currentIndex().isValid() ? view->currentIndex().column() : 0;
  const QModelIndex index = view->model()->index(ArchiveTableModel::ViewRow(row), column);
  view->setCurrentIndex(index);
  view->scrollTo(index);
}

bool ArchivePanel::eventFilter(QObject* watched, QEvent* event) {
  // Right-button events over the time archive are swallowed too, but they open nothing.
  const bool operViewport = watched == sg_CurArc->viewport();
  const bool timeViewport = watched == sg_DateArc->viewport();
  if ((operViewport || timeViewport) &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
       event->type() == QEvent::MouseButtonRelease)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      // Only the left button selects; the right one's release shows the record.
      if (event->type() == QEvent::MouseButtonRelease && operViewport) sg_CurArcMouseUp();
      return true;
    }
  }
  if ((watched == sg_CurArc || watched == sg_DateArc) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Home and End are consumed so the view's own handling of these keys does not also run. The
    // table moved is the one watched, which got the key.
    if (key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
      const ArchiveKind kind = watched == sg_DateArc ? ArchiveKind::Time : ArchiveKind::Operational;
      const std::size_t rows = RowCount(kind);
      SelectRow(kind, key->key() == Qt::Key_Home ? shell::FirstRow(rows) : shell::LastRow(rows));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

std::size_t ArchivePanel::RowCount(ArchiveKind kind) const { return TableOf(ctx_.tables, kind).RowCount(); }

// Nothing moves while CurrentKind gives no archive. Otherwise move gets the archive's row count
// from the shared tables and the current table row, and returns the table row to select.
void ArchivePanel::Navigate(const std::function<std::size_t(std::size_t rows, std::size_t row)>& move) {
  const auto kind = CurrentKind();
  if (!kind) return;
  SelectRow(*kind, move(RowCount(*kind), CurrentRow(*kind)));
}

void ArchivePanel::Step(shell::RowStep step) {
  Navigate([step](std::size_t rows, std::size_t row) { return shell::ApplyStep(step, rows, row); });
}

void ArchivePanel::bFirstClick() { Navigate([](std::size_t rows, std::size_t) { return shell::FirstRow(rows); }); }
void ArchivePanel::bLastClick() { Navigate([](std::size_t rows, std::size_t) { return shell::LastRow(rows); }); }
// A click is one step whatever the auto-repeat is doing; the step comes from AutoRepeat::Click for
// that button.
void ArchivePanel::bNextClick() { Step(shell::AutoRepeat::Click(shell::RepeatButton::Next)); }
void ArchivePanel::bPrevClick() { Step(shell::AutoRepeat::Click(shell::RepeatButton::Prev)); }

void ArchivePanel::bCurrClick() {
  const auto kind = CurrentKind();
  if (!kind) return;
  // The row comes from the row count and the image's LastIndex for this archive, not from the
  // table's end as it does for bLast.
  SelectRow(*kind, shell::CurrentRecordRow(RowCount(*kind), ctx_.image.LastIndex(*kind)));
}

void ArchivePanel::bNextMouseDown() { PressRepeat(shell::RepeatButton::Next); }
void ArchivePanel::bPrevMouseDown() { PressRepeat(shell::RepeatButton::Prev); }

// The timer starts only if AutoRepeat enables it after the press; starting a QTimer that is
// already running restarts its interval.
void ArchivePanel::PressRepeat(shell::RepeatButton button) {
  autoRepeat_.Press(button);
  if (autoRepeat_.TimerEnabled()) tKlav_PN.start();
}

// Release only informs AutoRepeat. The timer stops in tKlav_PNTimer once a tick finds it disabled,
// and that tick's step is still applied.
void ArchivePanel::bNavMouseUp() { autoRepeat_.Release(); }

void ArchivePanel::tKlav_PNTimer() {
  const shell::RowStep step = autoRepeat_.Tick();
  if (!autoRepeat_.TimerEnabled()) tKlav_PN.stop();
  Step(step);
}

// Only the operational kind is passed; which record the detail shows is left to the dispatcher.
void ArchivePanel::sg_CurArcMouseUp() { dispatcher_.OpenRecordDetail(ArchiveKind::Operational); }

}  // namespace zt::app
