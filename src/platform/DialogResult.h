#pragma once
// How a modal run ends, with the values the rest of the client uses: a window's modal loop and
// a message box both answer with one of these.

namespace platform {

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

}  // namespace platform
