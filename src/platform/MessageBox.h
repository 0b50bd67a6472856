#pragma once
// Modal message boxes: the only way the client tells the user about a failure or asks
// for a confirmation.
#include <functional>
#include <string>

#include "platform/DialogResult.h"

namespace platform {

class Window;

// Message box types, with the values the rest of the client uses; the answers are IDOK and
// IDCANCEL (DialogResult.h).
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;
constexpr unsigned MB_TASKMODAL = 0x2000;
// The confirmations' type: OK and Cancel, Cancel the default.
constexpr unsigned MB_CONFIRM = 0x3101;

struct MessageBoxRequest {
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  unsigned type = MB_OK;
  const Window* owner = nullptr;
};

// Shows a modal box with the caption as window title, the text, and OK (MB_OK) or OK and
// Cancel (MB_OKCANCEL; Cancel is the default when MB_DEFBUTTON2 is set). Returns IDOK or
// IDCANCEL; closing the box counts as Cancel, or as OK for an OK-only box.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type,
                   const Window* owner = nullptr);

// Tests and the command-line packer replace the window with their own handler; an empty
// function restores the real box.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
