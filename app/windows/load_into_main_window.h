// Shows a data file in the main window: what it showed is reset, the search's
// identification goes into the header, and the load window opens once the
// caller (the file dialog's command or the reading window) has returned.
#pragma once

#include <filesystem>

#include "app/windows/app_context.h"
#include "app/windows/window_dispatcher.h"

namespace zt::app {

// Empty name: the image file.
void LoadIntoMainWindow(AppContext& context, WindowDispatcher& dispatcher, const std::filesystem::path& fileName);

}  // namespace zt::app
