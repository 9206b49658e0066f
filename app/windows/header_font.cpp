/*
 * Builds the 9-point Courier New header and log font, bold on request, with a monospace fallback.
 */
#include "app/windows/header_font.h"

namespace zt::app {

QFont HeaderFont(bool bold) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(9);
  font.setBold(bold);
  return font;
}

}  // namespace zt::app
