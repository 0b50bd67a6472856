#pragma once
// Starting another program.
#include <string>

namespace platform {

// Starts the executable at path as a new process with no arguments, in the current
// environment and directory, without waiting for it. False when it could not be started.
bool StartProgram(const std::string& path);

}  // namespace platform
