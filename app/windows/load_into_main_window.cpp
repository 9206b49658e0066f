/*
 * Runs the shell's state preparation, then tells ShownData the tables and header changed so the
 * views redraw before the load window is requested.
 */
#include "app/windows/load_into_main_window.h"

#include "app/shell/main_commands.h"

namespace zt::app {

void LoadIntoMainWindow(AppContext& context, WindowDispatcher& dispatcher, const std::filesystem::path& fileName) {
  shell::PrepareShownData(context.state, context.image, context.tables, fileName);
  context.shown.TablesWereReset();
  shell::WriteIdentification(context.state, context.image);
  context.shown.HeaderWritten();
  dispatcher.OpenLoadWindowDeferred();
}

}  // namespace zt::app
