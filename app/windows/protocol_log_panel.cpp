/*
 * Builds the protocol log panel and feeds the window log's lines into its memo. The debug check
 * box switches the log's debug output and shows or hides the memo with the erase button. Lines
 * arrive through the sink set in the constructor, wait in pendingLog_, and are appended as one
 * block about 100 ms after the first line of a batch. The destructor clears the sink, so the log
 * no longer calls into the panel.
 */
#include "app/windows/protocol_log_panel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/windows/header_font.h"
#include "app/windows/text_codec.h"

namespace zt::app {

ProtocolLogPanel::ProtocolLogPanel(WindowLog& log, QWidget* parent) : QWidget(parent), log_(log) {
  setObjectName(QStringLiteral("protocolLogPanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* debugRow = new QHBoxLayout;
  ChDebZT = new QCheckBox(QStringLiteral("Отладка"), this);
  ChDebZT->setObjectName(QStringLiteral("ChDebZT"));
  ChDebZT->setAccessibleName(QStringLiteral("ChDebZT"));
  // The switch and the erase button start hidden; ToggleSwitch shows the switch, and the memo
  // appears only once the switch is checked.
  ChDebZT->hide();
  connect(ChDebZT, &QCheckBox::clicked, this, &ProtocolLogPanel::ChDebZTClick);
  sbEraseWin = new QPushButton(QStringLiteral("Стереть"), this);
  sbEraseWin->setObjectName(QStringLiteral("sbEraseWin"));
  sbEraseWin->setAccessibleName(QStringLiteral("Стереть"));
  sbEraseWin->hide();
  connect(sbEraseWin, &QPushButton::clicked, this, &ProtocolLogPanel::sbEraseWinClick);
  debugRow->addWidget(ChDebZT);
  debugRow->addWidget(sbEraseWin);
  debugRow->addStretch();
  layout->addLayout(debugRow);
  pDebug = new QWidget(this);
  pDebug->setObjectName(QStringLiteral("pDebug"));
  pDebug->setAccessibleName(QStringLiteral("pDebug"));
  auto* debugLayout = new QVBoxLayout(pDebug);
  debugLayout->setContentsMargins(0, 0, 0, 0);
  mDeb = new QPlainTextEdit(pDebug);
  mDeb->setObjectName(QStringLiteral("mDeb"));
  mDeb->setAccessibleName(QStringLiteral("mDeb"));
  mDeb->setReadOnly(true);
  mDeb->setFont(HeaderFont());
  // The memo keeps at most 20000 blocks, and the oldest are dropped from the top.
  mDeb->setMaximumBlockCount(20000);
  debugLayout->addWidget(mDeb);
  pDebug->hide();
  layout->addWidget(pDebug);
  FitShown();

  tLogFlush.setInterval(100);
  tLogFlush.setSingleShot(true);
  connect(&tLogFlush, &QTimer::timeout, this, &ProtocolLogPanel::FlushLog);
  log_.SetSink([this](const std::string& line) { AppendLogLine(line); });
}

ProtocolLogPanel::~ProtocolLogPanel() { log_.SetSink({}); }

void ProtocolLogPanel::ToggleSwitch() {
  // isVisibleTo(this) asks whether the switch would show with the panel, since FitShown may have
  // hidden the panel itself.
  ChDebZT->setVisible(!ChDebZT->isVisibleTo(this));
  FitShown();
}

void ProtocolLogPanel::ShowIfSwitchedOn() {
  // An unchecked switch leaves the memo and the erase button hidden.
  if (!ChDebZT->isChecked()) return;
  sbEraseWin->show();
  pDebug->show();
  FitShown();
}

// An empty panel still counts in its parent's layout; hidden, it takes no room.
void ProtocolLogPanel::FitShown() { setVisible(ChDebZT->isVisibleTo(this) || pDebug->isVisibleTo(this)); }

void ProtocolLogPanel::AppendLogLine(const std::string& line) {
  // A load logs two lines for each of up to 2048 records; they reach the memo
  // in batches so that the 5 ms load ticks stay 5 ms.
  pendingLog_.push_back(FromCp1251(line));
  if (!tLogFlush.isActive()) tLogFlush.start();
}

void ProtocolLogPanel::FlushLog() {
  // After an erase the pending list may be empty when the timer fires.
  if (pendingLog_.isEmpty()) return;
  mDeb->appendPlainText(pendingLog_.join(QLatin1Char('\n')));
  pendingLog_.clear();
}

void ProtocolLogPanel::sbEraseWinClick() {
  // Pending lines are dropped too, so a flush timer that is already running adds nothing to the
  // cleared memo.
  pendingLog_.clear();
  mDeb->clear();
}

void ProtocolLogPanel::ChDebZTClick() {
  const bool on = ChDebZT->isChecked();
  // WindowLog gets the switch state through SetDebug before the memo is shown or hidden.
  log_.SetDebug(on);
  sbEraseWin->setVisible(on);
  pDebug->setVisible(on);
  mDeb->setVisible(on);
  FitShown();
}

}  // namespace zt::app
