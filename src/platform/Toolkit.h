#pragma once
// Starting the toolkit for the client's run.
#include <string>

namespace platform {

// Initialises GTK on X11 (XWayland under a Wayland session): the client places its windows
// itself and reports screen coordinates to the game page. Ends the process with GTK's message
// when there is no display. programName (when not empty) names the program and its windows'
// class (WM_CLASS), so a menu entry's StartupWMClass can match them. withGl false: the process
// draws nothing with GL (no compositor, WebRendering), and GTK does not look for it.
void InitToolkit(int& argc, char**& argv, const std::string& programName = {}, bool withGl = true);

}  // namespace platform
