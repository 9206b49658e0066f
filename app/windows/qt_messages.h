// The operator's four kinds of message box over QMessageBox, with Russian
// buttons. A confirmation goes on only on "Да".
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "core/messages.h"

namespace zt::app {

class QtMessages final : public Messages {
 public:
  // The box is modal to the modal window in front, else to the active one.
  bool Show(MessageKind kind, std::string_view text) override;
};

}  // namespace zt::app
