// The main window's header: the recorder's seven header texts, the PC clock
// and the two activity indicators of the protocol. It redraws whenever the
// shown data say the header changed.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <array>

#include "app/windows/app_context.h"
#include "core/device_image.h"
#include "link/link_protocol.h"

namespace zt::app {

class HeaderPanel final : public QWidget, public link::LinkActivity {
  Q_OBJECT

 public:
  HeaderPanel(AppContext& context, QWidget* parent);
  ~HeaderPanel() override;

  // The header labels from the header field array.
  void ShowHeader();
  // The PC clock, every second and when the window is shown.
  void tCurDateTTimer();

  // The protocol's activity indicators.
  void SendStep() override;
  void ReceiveStep() override;

 private:
  void QueueActivity();
  void ShowActivity();

  AppContext& ctx_;
  std::array<QLabel*, kHeaderFieldCount> headerValues_{};
  QLabel* stDateTime = nullptr;
  QProgressBar* prWr = nullptr;
  QProgressBar* prRd = nullptr;
  QTimer tCurDateT;
  // Activity steps not yet shown.
  int sendSteps_ = 0;
  int receiveSteps_ = 0;
  bool activityQueued_ = false;
};

}  // namespace zt::app
