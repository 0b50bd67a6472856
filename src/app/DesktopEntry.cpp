#include "app/DesktopEntry.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

std::string ExecutableBaseName(const std::string& executablePath) {
  const std::size_t slash = executablePath.rfind('/');
  std::string name = slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name;
  return name.substr(0, dot);
}

std::string QuoteExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';  // a literal '%' is "%%", or it would be a field code
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

namespace {

// A value of the key file: backslashes and control characters escaped, as its readers expect.
std::string KeyFileValue(const std::string& value) {
  std::string escaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (c == ' ' && i == 0) {
      escaped += "\\s";  // a leading space would be trimmed
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::string DesktopEntryText(const std::string& executablePath, const std::string& name) {
  std::string exec = QuoteExecArgument(executablePath);
  // GLib (2.74) looks for the program named by the Exec line before it turns "%%" back into
  // '%', and so rejects an entry whose program path holds a '%'. Through env the program it
  // looks for is env, and the path still arrives whole. Remove when GLib expands first.
  if (executablePath.find('%') != std::string::npos) exec = "env " + exec;
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + KeyFileValue(name) + "\n"
         "Exec=" + KeyFileValue(exec) + "\n"
         "Terminal=false\n";
}

DesktopEntryOutcome EnsureDesktopEntry(const std::string& executablePath, const std::string& baseName,
                                       const std::optional<std::string>& desktopDirectory) {
  if (!desktopDirectory) return DesktopEntryOutcome::NoDesktop;
  const std::size_t slash = executablePath.rfind('/');
  const std::string executableDirectory = slash == std::string::npos ? std::string() : executablePath.substr(0, slash);
  // Byte for byte: a folder that differs only in letter case is another folder here.
  if (executableDirectory == *desktopDirectory) return DesktopEntryOutcome::RunsFromDesktop;

  const std::string entryPath = *desktopDirectory + "/" + baseName + ".desktop";
  struct stat existing {};
  if (lstat(entryPath.c_str(), &existing) == 0) return DesktopEntryOutcome::AlreadyThere;

  // O_EXCL: whatever appears at that path in the meantime is never overwritten.
  const int fd = open(entryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
  if (fd < 0) return errno == EEXIST ? DesktopEntryOutcome::AlreadyThere : DesktopEntryOutcome::Failed;
  const std::string text = DesktopEntryText(executablePath, baseName);
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  fchmod(fd, 0755);  // the umask may have taken the run bits that launchers look for
  const bool closed = close(fd) == 0;
  if (written != text.size() || !closed) {
    unlink(entryPath.c_str());  // never leave half an entry behind
    return DesktopEntryOutcome::Failed;
  }
  return DesktopEntryOutcome::Made;
}

}  // namespace app
