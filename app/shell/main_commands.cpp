/*
 * Sets the shared AppState texts and flags for the main window's commands, one plain function per
 * command, and opens no window. deviceRead is cleared by PrepareMainWindow, ReadCommand and
 * OpenCommand, and set only by ReadingEnded. imageHoldsShownData is cleared whenever the image
 * file stops matching what is shown, and is restored only by LoadEnded from the load's own result.
 */
#include "app/shell/main_commands.h"

#include "app/shell/save_command.h"
#include "core/file_load.h"

#include <utility>

namespace zt::shell {

void PrepareMainWindow(AppState& state, DecodedImage& image, ArchiveTables& tables, AutoRepeat& repeat) {
  state.deviceRead = false;
  state.imageHoldsShownData = false;
  repeat.Clear();
  PrepareLoad(image, tables);
}

void PrepareShownData(AppState& state, DecodedImage& image, ArchiveTables& tables,
                      const std::filesystem::path& dataFile) {
  state.currentDataFile = dataFile;
  state.imageHoldsShownData = false;
  PrepareLoad(image, tables);
}

void WriteIdentification(const AppState& state, DecodedImage& image) {
  image.header[kHeaderVersion] = state.identificationText;
  image.header[kHeaderSerial] = state.serialNumberText;
}

void RecorderFound(AppState& state, std::string identificationText, std::string serialNumberText) {
  state.identificationText = std::move(identificationText);
  state.serialNumberText = std::move(serialNumberText);
}

void LoadEnded(AppState& state, const FileLoad& load) { state.imageHoldsShownData = load.ImageHoldsData(); }

void ReadingStarted(AppState& state) { state.imageHoldsShownData = false; }

void ReadingEnded(AppState& state, bool deviceRead) {
  if (deviceRead) state.deviceRead = true;
}

void ReadCommand(AppState& state) {
  state.operationMode = link::OperationMode::Reading;
  state.deviceRead = false;
}

bool WriteCommand(AppState& state, std::string_view serialHeaderText, Messages& messages) {
  // The check runs before the mode is set, so a refused writing leaves operationMode at its
  // earlier value, reading or none.
  if (!WriteAllowed(serialHeaderText, state.deviceRead, messages)) return false;
  state.operationMode = link::OperationMode::Writing;
  return true;
}

void OpenCommand(AppState& state) { state.deviceRead = false; }

}  // namespace zt::shell
