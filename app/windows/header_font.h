// The main window's header and log font: the recorder's texts line up in it.
#pragma once

#include <QFont>

namespace zt::app {

QFont HeaderFont(bool bold = false);

}  // namespace zt::app
