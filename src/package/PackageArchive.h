#pragma once
// The package: a ZIP archive appended to the client's executable, read in place from the
// mapped file. Opened once at start and kept open until the process ends.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "package/PackageResult.h"

namespace package {

// Where the executable image ends inside the file's bytes (ELF or PE): the package starts
// there. nullopt when the headers are not those of an executable or point outside the file,
// which counts as nothing appended.
std::optional<std::size_t> FindExecutableImageEnd(std::span<const std::uint8_t> file);

class PackageArchive {
 public:
  PackageArchive();
  ~PackageArchive();
  PackageArchive(const PackageArchive&) = delete;
  PackageArchive& operator=(const PackageArchive&) = delete;

  // Opens the package appended to the executable at `path` (the running client's own file, a
  // client the packer wrote, a test's copy).
  Result OpenFile(const std::string& path);
  // Opens a ZIP archive held in memory that the caller keeps alive (fuzzing, tests).
  Result OpenMemory(std::span<const std::uint8_t> archive);

  bool IsOpen() const;

  // The item's bytes, exactly its uncompressed size; kItemUnreadable when there is no item of
  // that exact name (letter case counts) or when it cannot be extracted whole.
  // With maxBytes, an item that says it is larger is kItemUnreadable before anything is
  // allocated (tools reading packages they did not make).
  Result ReadItem(const std::string& name, std::vector<std::uint8_t>& bytes,
                  std::size_t maxBytes = std::numeric_limits<std::size_t>::max()) const;

  // Hands the item's bytes to sink in order, in pieces of at most kStreamChunk bytes, so an
  // item of any size costs one piece of memory. kNone only when the whole item came through
  // and its checksum matched: a damaged item may have shown the sink some bytes first. A sink
  // that returns false stops the reading (kItemUnreadable).
  static constexpr std::size_t kStreamChunk = 64 * 1024;
  using ItemSink = std::function<bool(std::span<const std::uint8_t> piece)>;
  Result StreamItem(const std::string& name, const ItemSink& sink) const;

  // Names of all items, directory entries included, in archive order.
  std::vector<std::string> ItemNames() const;

 private:
  // Locates the item and opens it for reading; its uncompressed size comes back.
  bool OpenItem(const std::string& name, std::uint64_t& size) const;

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace package
