#pragma once
// Starting the toolkit for the client's run.

namespace platform {

// Initialises GTK on X11 (XWayland under a Wayland session): the client places its windows
// itself and reports screen coordinates to the game page. Ends the process with GTK's message
// when there is no display.
void InitToolkit(int& argc, char**& argv);

}  // namespace platform
