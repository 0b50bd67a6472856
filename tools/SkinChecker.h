#pragma once
// The skin check of vorrel-pack: what in a skin's config/cg.txt and images would misbehave at
// run time, judged by the client's own reading of the file (LauncherConfig and its schema).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pack {

struct Diagnostic {
  bool error = false;  // false: a warning
  std::string file;    // the item it concerns, e.g. "config/cg.txt"
  int line = 0;        // 0: the item as a whole
  std::string section;
  std::string key;
  std::string message;
};

// "config/cg.txt:46: warning: [global] edgeImage2: message"; the line, section and key only
// when there is one.
std::string FormatDiagnostic(const Diagnostic& diagnostic);

// Reads a skin item by its name in the package (e.g. "config/main1.png"); false when there is
// none to read.
using SkinReader = std::function<bool(const std::string& item, std::vector<std::uint8_t>& bytes)>;

// Every finding about the skin, in the order the checks run.
std::vector<Diagnostic> CheckSkin(const SkinReader& read);

}  // namespace pack
