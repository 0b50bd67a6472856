#pragma once
// What one run of the client is made of: the configuration read from the package appended to
// the executable (the package stays open in it), and that executable's path and base name.
// The application makes it once the package has been read and hands it to each window, which
// keeps a reference for as long as it lives.
#include <functional>
#include <string>

#include "configuration/LauncherConfig.h"

namespace run {

struct RunContext {
  const configuration::LauncherConfig& config;
  std::string exePath;      // the real path of the running executable
  std::string exeBaseName;  // its file name less the extension; names the engine profile too

  // Tells the user that a skin image the windows need is not in the package; the application
  // words it as it words its own start-up failures. Empty: nothing is said.
  std::function<void(package::Failure)> reportImageFailure = {};

  // The caption of the windows' confirmations: initname, or the base name without one.
  std::string ConfirmationCaption() const;
  // A skin image the windows cut their pieces from. A missing item is reported; bytes that do
  // not decode fail quietly.
  bool LoadSkinBitmap(const std::string& name, package::Bitmap& bitmap) const;
};

}  // namespace run
