/*
 * Sets up the writing window with the write gauge's maximum and tick interval. Its run gets the
 * parameters built from the decoded image and the clock correction. Once the run ends, the header
 * panel is told to redraw the texts that were kept.
 */
#include "app/windows/tf_wr_prog_par.h"

#include "app/shell/parameter_editor.h"

namespace zt::app {

TfWrProgPar::TfWrProgPar(AppContext& context, QWidget* parent)
    : LinkRunWindow({"fWrProgPar", QStringLiteral("Запись данных - \"Регистратор магнитного поля\""), "gStepWr_ZT",
                     link::kWriteGaugeMax, "tWrInit", "tStepWrPar", link::kWritingTickMs, true},
                    context.messages, parent),
      ctx_(context),
      run_(context.protocol, RunMessages(), shell::WriteParametersOf(context.image, context.state.clockCorrection)) {}

void TfWrProgPar::RunEnded() {
  shell::KeepAcknowledgedTexts(ctx_.image, ctx_.state.textsBeforeWriting,
                             [this](link::CommandType type) { return run_.Acknowledged(type); });
  ctx_.shown.HeaderWritten();
}

}  // namespace zt::app
