// The main window's protocol log for service staff: the debug switch (itself
// hidden until Ctrl+Shift+D), the erase button and the memo of the protocol's
// lines. The panel takes no room while none of it is shown.
#pragma once

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <string>

#include "app/windows/window_log.h"

namespace zt::app {

class ProtocolLogPanel final : public QWidget {
  Q_OBJECT

 public:
  ProtocolLogPanel(WindowLog& log, QWidget* parent);
  ~ProtocolLogPanel() override;

  // Ctrl+Shift+D: the debug switch appears or goes.
  void ToggleSwitch();
  // When the main window is shown again: the memo is back if the switch is on.
  void ShowIfSwitchedOn();

 private:
  void AppendLogLine(const std::string& line);
  void FlushLog();
  void FitShown();

  void sbEraseWinClick();
  void ChDebZTClick();

  WindowLog& log_;
  QCheckBox* ChDebZT = nullptr;
  QPushButton* sbEraseWin = nullptr;
  QWidget* pDebug = nullptr;
  QPlainTextEdit* mDeb = nullptr;
  QTimer tLogFlush;
  QStringList pendingLog_;
};

}  // namespace zt::app
