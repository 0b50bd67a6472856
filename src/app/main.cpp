// Start reading here: main() hands the whole run to the application object.
#include <cstdio>
#include <cstring>

#include "app/CVorrelApp.h"
#include "app/DesktopEntry.h"
#include "platform/ProcessPaths.h"
#include "platform/Toolkit.h"
#include "vorrel/Version.h"
#include "web/WebProfile.h"

int main(int argc, char** argv) {
  // The one argument the client answers, before any toolkit or window; every other is ignored.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("vorrel %s\n", VORREL_VERSION);
    return 0;
  }
  // The windows' class is the executable's base name, as the profile's folder is.
  // The run reads the executable's path once, here.
  theApp.m_strExePath = platform::ExecutablePath();
  const bool composites = web::MachineRendering().compositing == platform::WebRendering::Compositing::Always;
  platform::InitToolkit(argc, argv, app::ExecutableBaseName(theApp.m_strExePath), composites);
  theApp.InitInstance();
  return theApp.ExitInstance();
}
