#pragma once
// The desktop entry that start-up makes for the executable: a file <desktop>/<base>.desktop
// that starts it, made only when the program does not run from the desktop folder itself
// and nothing of that name is there yet.
#include <optional>
#include <string>

namespace app {

// The file name without its folder and without the part from its last '.'; a name without
// any '.' (or with only a leading one) keeps its whole name.
std::string ExecutableBaseName(const std::string& executablePath);

// One argument of an Exec line, quoted by the Desktop Entry rules so that no byte of it is
// read as a separator, a field code or a shell character.
std::string QuoteExecArgument(const std::string& argument);

// The text of the entry: Type=Application, the name, and Exec running exactly the path.
std::string DesktopEntryText(const std::string& executablePath, const std::string& name);

enum class DesktopEntryOutcome { Made, NoDesktop, RunsFromDesktop, AlreadyThere, Failed };

// Makes the entry when the rules say so. desktopDirectory: the user's desktop, nullopt when
// there is none.
DesktopEntryOutcome EnsureDesktopEntry(const std::string& executablePath, const std::string& baseName,
                                       const std::optional<std::string>& desktopDirectory);

}  // namespace app
