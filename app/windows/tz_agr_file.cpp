/*
 * Loads a device-data file into the header and archive tables inside a modal window. A 50 ms
 * single-shot timer starts the load, then a 5 ms precise timer ticks it. After each tick, the
 * gauge moves and the shown data hears which header or rows that step wrote, so the panels redraw
 * as the load goes. "Стоп", releasing Esc and the close box only request a stop. The next tick
 * then finishes the load with its message, and the window accepts itself.
 */
#include "app/windows/tz_agr_file.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/shell/main_commands.h"
#include "app/windows/centre_on_screen.h"
#include "app/windows/gauge_style.h"
#include "app/windows/plain_button.h"

namespace zt::app {

TZagrFile::TZagrFile(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(context),
      load_(context.image, context.tables, context.log, context.messages, context.state.files,
            context.state.currentDataFile) {
  setObjectName(QStringLiteral("ZagrFile"));
  setWindowTitle(QStringLiteral("ЗАГРУЗКА ДАННЫХ"));
  setAccessibleName(windowTitle());
  setFixedSize(609, 98);
  CentreOnScreen(*this);

  auto* layout = new QVBoxLayout(this);
  lNameFile = new QLabel(this);
  lNameFile->setObjectName(QStringLiteral("lNameFile"));
  lNameFile->setAccessibleName(QStringLiteral("lNameFile"));
  // The gauge's maximum is kLoadSteps, matching the steps the load counts in Gauge().
  gFile_ZT = MakeGauge(this, "gFile_ZT", kLoadSteps);
  bStop = PlainButton(this, "bStop", QStringLiteral("Стоп"));
  connect(bStop, &QPushButton::clicked, this, &TZagrFile::bStopClick);
  layout->addWidget(lNameFile);
  layout->addWidget(gFile_ZT);
  layout->addWidget(bStop, 0, Qt::AlignHCenter);

  Timer_Init.setInterval(50);
  Timer_Init.setSingleShot(true);
  connect(&Timer_Init, &QTimer::timeout, this, &TZagrFile::Timer_InitTimer);
  tStepRdFile.setInterval(5);
  tStepRdFile.setTimerType(Qt::PreciseTimer);
  connect(&tStepRdFile, &QTimer::timeout, this, &TZagrFile::tStepRdFileTimer);
  Timer_Init.start();
}

// A file that fails to open finishes inside Start. The window then ends at once and the step timer
// never starts.
void TZagrFile::Timer_InitTimer() {
  Timer_Init.stop();
  lNameFile->setText(QString::fromStdString(load_.DataFileName().string()));
  gFile_ZT->setValue(0);
  load_.Start();
  if (load_.Finished()) {
    shell::LoadEnded(ctx_.state, load_);
    accept();
    return;
  }
  tStepRdFile.start();
}

void TZagrFile::tStepRdFileTimer() {
  load_.Tick();
  ShowStep();
}

void TZagrFile::ShowStep() {
  gFile_ZT->setValue(load_.Gauge());
  if (load_.HeaderWritten()) ctx_.shown.HeaderWritten();
  // Rows are reported only for a tick that decoded an archive block; Tick clears them before every
  // step.
  if (const auto& rows = load_.RowsWritten()) ctx_.shown.RowsWritten(rows->archive, rows->first, rows->last);
  if (!load_.Finished()) return;
  tStepRdFile.stop();
  shell::LoadEnded(ctx_.state, load_);
  // The header is announced once more after the end is recorded, even when the last step wrote no
  // header.
  ctx_.shown.HeaderWritten();
  accept();
}

// Only a request: the load ends on its next tick, so the window itself stays open until then.
void TZagrFile::bStopClick() { load_.RequestStop(); }

void TZagrFile::keyPressEvent(QKeyEvent* event) {
  // Esc acts on its release, as a stop, never as a plain close.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// keyPressEvent swallowed the Esc press, so only the release reaches here and turns into a stop.
void TZagrFile::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    load_.RequestStop();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

void TZagrFile::closeEvent(QCloseEvent* event) {
  // Closing while the load runs is a stop; the next tick ends it with its message.
  if (load_.Running() && !load_.Finished()) {
    load_.RequestStop();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace zt::app
