// Arbitrary bytes taken as a whole executable file: find where its image ends, open whatever
// follows as the package, and read every item it lists.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "package/PackageArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const auto imageEnd = package::FindExecutableImageEnd(file);
  if (imageEnd && *imageEnd > size) __builtin_trap();
  // Without executable headers the bytes are taken as a bare archive, so ZIP parsing is reached
  // from plain ZIP seeds too.
  const std::span<const std::uint8_t> archiveBytes = imageEnd ? file.subspan(*imageEnd) : file;

  package::PackageArchive archive;
  if (!archive.OpenMemory(archiveBytes)) return 0;
  std::vector<std::uint8_t> bytes;
  for (const auto& name : archive.ItemNames()) {
    if (archive.ReadItem(name, bytes) && !bytes.empty()) {
      // Touch every byte handed on, so a short or stale buffer shows up under the sanitizers.
      volatile std::uint8_t sum = 0;
      for (std::uint8_t b : bytes) sum = sum + b;
    }
  }
  archive.ReadItem("config/cg.txt", bytes);
  return 0;
}
