/*
 * Lays out the header grid of caption and value labels, the PC clock and two activity bars, and
 * keeps them current. ShowHeader copies each entry of the shared image header into its label,
 * converted from CP1251. It runs at construction and on each HeaderChanged from ShownData. A
 * one-second timer refreshes the clock text. For its lifetime the panel is the protocol's activity
 * listener: it counts send and receive steps and shows them in one queued update.
 */
#include "app/windows/header_panel.h"

#include <QGridLayout>
#include <utility>

#include "app/windows/clock_under_caption.h"
#include "app/windows/header_font.h"
#include "app/windows/text_codec.h"
#include "core/conversions.h"
#include "core/cp1251.h"

namespace zt::app {

namespace {

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(HeaderFont());
  label->setAccessibleName(text);
  return label;
}

QProgressBar* ActivityBar(const char* name, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setAccessibleName(QString::fromLatin1(name));
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setFixedSize(80, 10);
  return bar;
}

// Each step adds 10 and wraps to 0 past the maximum: with the range 0..100, a bar at 90 moved two
// steps reaches 100 and then 0.
void AdvanceActivity(QProgressBar* bar, int steps) {
  int value = bar->value();
  for (int i = 0; i < steps; ++i) value = value + 10 > bar->maximum() ? 0 : value + 10;
  bar->setValue(value);
}

}  // namespace

HeaderPanel::HeaderPanel(AppContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
  setObjectName(QStringLiteral("headerPanel"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);

  struct Field {
    HeaderField entry;
    const char* caption;
    const char* name;
    int row, column;
  };
  // Each entry places its caption at row and column, and its value label one column to the right,
  // so columns 0 and 2 hold captions and columns 1 and 3 hold values.
  const Field fields[] = {
      {kHeaderSerial, "Серийный номер_____", "stSerNum_ZT", 0, 0},
      {kHeaderSensorCount, "Кол-во датчиков____", "stQuanSens", 1, 0},
      {kHeaderVersion, "Версия ПО_", "stVers_ZT", 2, 0},
      {kHeaderEnterprise, "Предприятие________", "stFactory", 0, 2},
      {kHeaderBranch, "Ветка трубопровода_", "stTube", 1, 2},
      {kHeaderMeter, "Счетчик_______", "stMeter", 2, 2},
      {kHeaderClock, "Дата/время____ ", "stDate", 3, 0},
  };
  for (const Field& f : fields) {
    grid->addWidget(Caption(QString::fromUtf8(f.caption), this), f.row, f.column);
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(f.name));
    value->setAccessibleName(QString::fromLatin1(f.name));
    value->setFont(HeaderFont());
    value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    value->setMinimumWidth(f.column == 0 ? 300 : 270);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // One line high, also in the row of the taller clock.
    grid->addWidget(value, f.row, f.column + 1, Qt::AlignVCenter);
    // headerValues_ is indexed by the field value, and ShowHeader reads every slot up to
    // kHeaderFieldCount, so each field must appear exactly once in the table.
    headerValues_[f.entry] = value;
  }
  // Column 4 takes all spare width, so the labels keep their own widths at the left.
  grid->setColumnStretch(4, 1);

  // The PC clock and the two activity indicators, at the right of the date row.
  auto* clockBox = new QGridLayout;
  QLabel* clockCaption = Caption(QStringLiteral("          дата                  время"), this);
  clockBox->addWidget(clockCaption, 0, 0);
  stDateTime = new QLabel(FromCp1251(kDitto), this);
  stDateTime->setObjectName(QStringLiteral("stDateTime"));
  stDateTime->setAccessibleName(QStringLiteral("stDateTime"));
  stDateTime->setFont(HeaderFont(true));
  stDateTime->setStyleSheet(QStringLiteral("color: #800000;"));
  FitClockUnderCaption(*clockCaption, *stDateTime);
  clockBox->addWidget(stDateTime, 1, 0);
  prWr = ActivityBar("prWr", this);
  prRd = ActivityBar("prRd", this);
  clockBox->addWidget(Caption(QStringLiteral("запись"), this), 0, 1);
  clockBox->addWidget(prWr, 1, 1);
  clockBox->addWidget(Caption(QStringLiteral("чтение"), this), 0, 2);
  clockBox->addWidget(prRd, 1, 2);
  // The clock box spans three columns from column 2 of row 3, beside the date value in columns 0
  // and 1.
  grid->addLayout(clockBox, 3, 2, 1, 3);

  tCurDateT.setInterval(1000);
  connect(&tCurDateT, &QTimer::timeout, this, &HeaderPanel::tCurDateTTimer);
  tCurDateT.start();
  connect(&ctx_.shown, &ShownData::HeaderChanged, this, &HeaderPanel::ShowHeader);
  // From here on the protocol calls SendStep and ReceiveStep on this panel; the destructor sets
  // the listener back to null so no call reaches a destroyed panel.
  ctx_.protocol.SetActivity(this);
  // The header is shown once here, because HeaderChanged reports only later changes.
  ShowHeader();
}

HeaderPanel::~HeaderPanel() { ctx_.protocol.SetActivity(nullptr); }

void HeaderPanel::ShowHeader() {
  for (std::size_t i = 0; i < kHeaderFieldCount; ++i) {
    // A label ends at a zero byte, as the recorder's texts do.
    const std::string& text = ctx_.image.header[i];
    // Without a zero byte, find gives npos and substr keeps the whole text.
    headerValues_[i]->setText(FromCp1251(std::string_view(text).substr(0, text.find('\0'))));
  }
}

void HeaderPanel::tCurDateTTimer() { stDateTime->setText(FromCp1251(NowText(ctx_.clock))); }

void HeaderPanel::SendStep() {
  ++sendSteps_;
  QueueActivity();
}

void HeaderPanel::ReceiveStep() {
  ++receiveSteps_;
  QueueActivity();
}

// A progress bar repaints at once on a visible change; the indicators move after the
// event that stepped them, so no painting comes between a reply and the next frame.
void HeaderPanel::QueueActivity() {
  // Steps counted while an update is already queued are added to the counters and shown by that
  // same update.
  if (activityQueued_) return;
  activityQueued_ = true;
  QMetaObject::invokeMethod(this, &HeaderPanel::ShowActivity, Qt::QueuedConnection);
}

void HeaderPanel::ShowActivity() {
  activityQueued_ = false;
  // std::exchange reads the counter and zeroes it in one step: three sends since the last update
  // move prWr by 30.
  AdvanceActivity(prWr, std::exchange(sendSteps_, 0));
  AdvanceActivity(prRd, std::exchange(receiveSteps_, 0));
}

}  // namespace zt::app
