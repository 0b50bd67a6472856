// Start reading here: main() hands the whole run to the application object.
#include "app/CVorrelApp.h"
#include "platform/Toolkit.h"

int main(int argc, char** argv) {
  platform::InitToolkit(argc, argv);
  theApp.InitInstance();
  return theApp.ExitInstance();
}
