#pragma once
// Running the main loop from code that waits for the engine (tests, tools): the engine's
// answers arrive as main-loop events.
#include <chrono>
#include <functional>

namespace platform {

// Initialises GTK once when the program has not (no display: false).
bool EnsureToolkit();

// Runs main-loop iterations until done() is true (true) or the guard time has passed (false).
bool RunMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds guard);

// Runs the main loop for the given time, whatever happens.
void RunMainLoopFor(std::chrono::milliseconds time);

}  // namespace platform

namespace platform {

// Popup windows of this process that are on screen now (menus, tooltips): tests use it to
// see whether a context menu opened.
int MappedPopupWindowCount();

}  // namespace platform
