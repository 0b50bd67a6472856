#pragma once
// Where this process and the user's folders are.
#include <optional>
#include <string>

namespace platform {

// The real path of the running executable (symbolic links resolved); empty if unknown.
std::string ExecutablePath();

// The user's desktop folder (XDG), never created; nullopt when there is none to be had.
std::optional<std::string> DesktopDirectory();

}  // namespace platform
