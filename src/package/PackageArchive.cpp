/*
 * Opens a zip archive appended to an executable, or one held in memory, and reads its members
 * through minizip. OpenFile maps the file read-only and works out from its ELF or PE headers where
 * the executable image ends. It hands the bytes after that point to minizip through in-memory
 * stream callbacks. The mapping, stream, callback table and zip handle live together in State,
 * whose destructor closes the zip before unmapping the bytes it reads. ReadItem and StreamItem
 * both go through OpenItem, which rejects implausible member headers, and both always close the
 * member again so minizip's end-of-member checks run.
 */
#include "package/PackageArchive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace package {

namespace {

// ---------------------------------------------------------------------------------------------
// Reading header fields. Every read is bounds-checked: a header that points outside the file is
// treated as no header at all.

class ByteReader {
 public:
  // bigEndian picks the byte order: bytes 01 02 read as 0x0102 when big-endian and 0x0201 when
  // little-endian.
  ByteReader(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

  std::size_t Size() const { return bytes_.size(); }

  // The unsigned field of `width` bytes at `offset`, or nullopt when it does not lie wholly inside.
  std::optional<std::uint64_t> Read(std::uint64_t offset, unsigned width) const {
    // The test is written as a subtraction so offset plus width is never computed and cannot wrap.
    if (offset > bytes_.size() || bytes_.size() - offset < width) return std::nullopt;
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
      const std::uint8_t byte = bytes_[offset + (bigEndian_ ? i : width - 1 - i)];
      value = (value << 8) | byte;
    }
    return value;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  bool bigEndian_;
};

// a + b * c without overflow; nullopt when it does not fit.
std::optional<std::uint64_t> AddProduct(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  // Checks the product before the sum. For example, b = 2^33 and c = 2^32 fail here, and callers
  // pass c = 1 to get a plain checked sum.
  if (c != 0 && b > kMax / c) return std::nullopt;
  if (a > kMax - b * c) return std::nullopt;
  return a + b * c;
}

constexpr std::uint32_t kSectionNoBits = 8;  // SHT_NOBITS: occupies no file space
constexpr std::uint32_t kSectionNull = 0;    // SHT_NULL
constexpr std::uint64_t kProgramHeaderExtended = 0xFFFF;  // PN_XNUM

// The image end is the largest end among the ELF header, the section header table, each section
// with file bytes, the program header table and each segment's file bytes. Any field read outside
// the file, or any table, section or segment running past it, gives nullopt, so the file is not
// split at all.
std::optional<std::size_t> FindElfImageEnd(std::span<const std::uint8_t> file) {
  if (file.size() < 16) return std::nullopt;
  const std::uint8_t elfClass = file[4];
  const std::uint8_t elfData = file[5];
  // Only 32-bit or 64-bit class and little-endian or big-endian data are accepted; data value 2
  // selects big-endian reads.
  if ((elfClass != 1 && elfClass != 2) || (elfData != 1 && elfData != 2)) return std::nullopt;
  const bool is64 = elfClass == 2;
  const ByteReader in(file, elfData == 2);
  const unsigned word = is64 ? 8 : 4;

  // Offsets of the ELF header fields for the two classes.
  const std::uint64_t phoffAt = is64 ? 32 : 28;
  const std::uint64_t shoffAt = is64 ? 40 : 32;
  const std::uint64_t ehsizeAt = is64 ? 52 : 40;
  const auto phoff = in.Read(phoffAt, word);
  const auto shoff = in.Read(shoffAt, word);
  const auto ehsize = in.Read(ehsizeAt, 2);
  // Fields follow e_ehsize in standard ELF order: phentsize, phnum, shentsize, shnum, two bytes
  // each.
  const auto phentsize = in.Read(ehsizeAt + 2, 2);
  auto phnum = in.Read(ehsizeAt + 4, 2);
  const auto shentsize = in.Read(ehsizeAt + 6, 2);
  auto shnum = in.Read(ehsizeAt + 8, 2);
  if (!phoff || !shoff || !ehsize || !phentsize || !phnum || !shentsize || !shnum) return std::nullopt;

  const std::uint64_t minSectionHeader = is64 ? 64 : 40;
  const std::uint64_t minProgramHeader = is64 ? 56 : 32;
  const std::uint64_t sectionSizeAt = is64 ? 32 : 20;
  const std::uint64_t sectionOffsetAt = is64 ? 24 : 16;

  // Starts at no less than the standard header size, even when e_ehsize claims less.
  std::uint64_t end = std::max<std::uint64_t>(*ehsize, is64 ? 64 : 52);

  if (*shoff != 0) {
    // A section entry smaller than the standard size is refused, so the type, offset and size
    // reads stay inside each entry.
    if (*shentsize < minSectionHeader) return std::nullopt;
    // Extended numbering keeps the real counts in the first section header.
    if (*shnum == 0 || *phnum == kProgramHeaderExtended) {
      // The count from section 0's size field is a full word, so shnum may exceed 16 bits here.
      if (*shnum == 0) {
        const auto count = in.Read(*shoff + sectionSizeAt, word);
        if (!count) return std::nullopt;
        shnum = count;
      }
      if (*phnum == kProgramHeaderExtended) {
        const auto info = in.Read(*shoff + (is64 ? 44 : 28), 4);
        if (!info) return std::nullopt;
        phnum = info;
      }
    }
    // Once this table end fits in the file, the header offsets computed in the loop below cannot
    // wrap.
    const auto tableEnd = AddProduct(*shoff, *shnum, *shentsize);
    if (!tableEnd || *tableEnd > file.size()) return std::nullopt;
    end = std::max(end, *tableEnd);
    for (std::uint64_t i = 0; i < *shnum; ++i) {
      const std::uint64_t header = *shoff + i * *shentsize;
      const auto type = in.Read(header + 4, 4);
      const auto offset = in.Read(header + sectionOffsetAt, word);
      const auto size = in.Read(header + sectionSizeAt, word);
      if (!type || !offset || !size) return std::nullopt;
      // NOBITS and NULL sections describe no bytes in the file, so their offset and size are
      // ignored.
      if (*type == kSectionNoBits || *type == kSectionNull) continue;
      const auto sectionEnd = AddProduct(*offset, *size, 1);
      if (!sectionEnd || *sectionEnd > file.size()) return std::nullopt;
      end = std::max(end, *sectionEnd);
    }
  }

  // Program headers count only when both their offset and their count are nonzero.
  if (*phoff != 0 && *phnum != 0) {
    if (*phentsize < minProgramHeader) return std::nullopt;
    const auto tableEnd = AddProduct(*phoff, *phnum, *phentsize);
    if (!tableEnd || *tableEnd > file.size()) return std::nullopt;
    end = std::max(end, *tableEnd);
    for (std::uint64_t i = 0; i < *phnum; ++i) {
      const std::uint64_t header = *phoff + i * *phentsize;
      const auto offset = in.Read(header + (is64 ? 8 : 4), word);
      const auto fileSize = in.Read(header + (is64 ? 32 : 16), word);
      if (!offset || !fileSize) return std::nullopt;
      const auto segmentEnd = AddProduct(*offset, *fileSize, 1);
      if (!segmentEnd || *segmentEnd > file.size()) return std::nullopt;
      end = std::max(end, *segmentEnd);
    }
  }

  // Catches the header-size floor: a 20-byte 32-bit file with no tables gives an end of 52 and is
  // refused.
  if (end > file.size()) return std::nullopt;
  return static_cast<std::size_t>(end);
}

// The image ends where the raw data of the last section ends. The section table is taken to
// follow a PE32 optional header of the standard size.
std::optional<std::size_t> FindPeImageEnd(std::span<const std::uint8_t> file) {
  const ByteReader in(file, false);
  // e_lfanew, the offset of the PE signature.
  const auto lfanew = in.Read(0x3C, 4);
  if (!lfanew) return std::nullopt;
  const auto signature = in.Read(*lfanew, 4);
  if (!signature || *signature != 0x00004550) return std::nullopt;  // "PE\0\0"
  // NumberOfSections follows the 4-byte signature and the 2-byte machine field.
  const auto sectionCount = in.Read(*lfanew + 6, 2);
  // Without sections there is no last section to end the image.
  if (!sectionCount || *sectionCount == 0) return std::nullopt;
  // Takes the last entry of the 40-byte section headers. With e_lfanew 0x80 and 3 sections: 128 +
  // 248 + 80 = 456.
  const std::uint64_t lastSection = *lfanew + 248 + 40 * (*sectionCount - 1);
  // SizeOfRawData and PointerToRawData of that section.
  const auto rawSize = in.Read(lastSection + 16, 4);
  const auto rawPointer = in.Read(lastSection + 20, 4);
  if (!rawSize || !rawPointer) return std::nullopt;
  // Two 32-bit values cannot overflow a 64-bit sum.
  const std::uint64_t end = *rawPointer + *rawSize;
  if (end > file.size()) return std::nullopt;
  return static_cast<std::size_t>(end);
}

// ---------------------------------------------------------------------------------------------
// minizip reads the archive through these functions, straight from the bytes in memory.

struct MemoryStream {
  const std::uint8_t* data = nullptr;
  std::uint64_t size = 0;
  // Read and seek keep position between 0 and size.
  std::uint64_t position = 0;
};

// The stream is both the opaque value and the handle, so every other callback reaches it through
// handle. Opening for writing is refused, and each open rewinds to the start.
voidpf ZCALLBACK MemoryOpen(voidpf opaque, const void* /*filename*/, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_WRITE) != 0) return nullptr;
  auto* stream = static_cast<MemoryStream*>(opaque);
  stream->position = 0;
  return stream;
}

uLong ZCALLBACK MemoryRead(voidpf /*opaque*/, voidpf handle, void* buffer, uLong size) {
  auto* stream = static_cast<MemoryStream*>(handle);
  // Cannot wrap, since position never exceeds size.
  const std::uint64_t available = stream->size - stream->position;
  const std::uint64_t count = std::min<std::uint64_t>(size, available);
  // Near the end the read is short, and at the end it returns 0.
  if (count != 0) std::memcpy(buffer, stream->data + stream->position, count);
  stream->position += count;
  return static_cast<uLong>(count);
}

uLong ZCALLBACK MemoryWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK MemoryTell(voidpf /*opaque*/, voidpf handle) {
  return static_cast<MemoryStream*>(handle)->position;
}

long ZCALLBACK MemorySeek(voidpf /*opaque*/, voidpf handle, ZPOS64_T offset, int origin) {
  auto* stream = static_cast<MemoryStream*>(handle);
  std::uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = stream->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = stream->size; break;
    default: return -1;
  }
  // Moving past the end is refused, and the sum base + offset is never computed unchecked.
  // Example: size 100, SEEK_CUR at 90: offset 10 reaches 100, while offset 11 gives -1.
  if (offset > stream->size - base) return -1;
  stream->position = base + offset;
  return 0;
}

// Nothing is freed here: the bytes belong to the mapping or to the caller of OpenMemory.
int ZCALLBACK MemoryClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemoryError(voidpf, voidpf) { return 0; }

// Deflate cannot compress better than about 1032:1; a member that claims more than that is
// damaged, and believing it would mean allocating memory for bytes that do not exist.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr int kMethodStored = 0;
constexpr int kMethodDeflated = 8;

// Encrypted members are refused (bit 0 of the flags), as are members whose compressed size exceeds
// the archive, whose uncompressed size exceeds half of size_t, stored members whose two sizes
// differ, and any method other than stored or deflated. A deflated member with 1000 compressed
// bytes may claim at most 1000 * 1032 + 64 = 1,032,064 bytes.
bool PlausibleMember(const unz_file_info64& info, std::uint64_t archiveSize) {
  if ((info.flag & 1) != 0) return false;  // encrypted
  if (info.compressed_size > archiveSize) return false;
  if (info.uncompressed_size > std::numeric_limits<std::size_t>::max() / 2) return false;
  if (info.compression_method == kMethodStored) return info.uncompressed_size == info.compressed_size;
  if (info.compression_method == kMethodDeflated)
    return info.uncompressed_size <= info.compressed_size * kMaxDeflateRatio + 64;
  return false;
}

}  // namespace

// Chooses the parser by magic bytes; a file that is neither ELF nor PE gives nullopt, and OpenFile
// reports nothing appended.
std::optional<std::size_t> FindExecutableImageEnd(std::span<const std::uint8_t> file) {
  if (file.size() >= 4 && file[0] == 0x7F && file[1] == 'E' && file[2] == 'L' && file[3] == 'F')
    return FindElfImageEnd(file);
  if (file.size() >= 2 && file[0] == 'M' && file[1] == 'Z') return FindPeImageEnd(file);
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

struct PackageArchive::State {
  // MAP_FAILED marks "nothing mapped", so the destructor never unmaps memory it did not map,
  // including the caller's bytes in OpenMemory.
  void* mapping = MAP_FAILED;
  std::size_t mappingSize = 0;
  // minizip is given &stream as its opaque value, so State is never copied, and it stays behind a
  // unique_ptr where its address holds.
  MemoryStream stream;
  zlib_filefunc64_def functions{};
  unzFile zip = nullptr;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    // The zip closes first because it still reads from the mapped bytes.
    if (zip != nullptr) unzClose(zip);
    if (mapping != MAP_FAILED) munmap(mapping, mappingSize);
  }

  bool OpenArchive(const std::uint8_t* data, std::size_t size) {
    stream = MemoryStream{data, size, 0};
    functions.zopen64_file = MemoryOpen;
    functions.zread_file = MemoryRead;
    functions.zwrite_file = MemoryWrite;
    functions.ztell64_file = MemoryTell;
    functions.zseek64_file = MemorySeek;
    functions.zclose_file = MemoryClose;
    functions.zerror_file = MemoryError;
    functions.opaque = &stream;
    // The name is only a label; MemoryOpen ignores it.
    zip = unzOpen2_64("package", &functions);
    return zip != nullptr && CentralDirectoryReadable();
  }

  // minizip accepts some archives whose end record is cut short; an archive counts as readable
  // only when its whole central directory can be walked.
  bool CentralDirectoryReadable() const {
    unz_global_info64 global{};
    // If the global record claims 5 entries but the walk stops with an error after 3, the archive
    // is refused.
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) return false;
    std::uint64_t entries = 0;
    int status = unzGoToFirstFile(zip);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip)) ++entries;
    return status == UNZ_END_OF_LIST_OF_FILE && entries == global.number_entry;
  }
};

PackageArchive::PackageArchive() = default;
PackageArchive::~PackageArchive() = default;

Result PackageArchive::OpenFile(const std::string& path) {
  // A previous archive is released first, so any failure below leaves the archive closed.
  state_.reset();
  if (path.empty()) return Failure::kFileUnopened;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failure::kFileUnopened;
  struct stat info {};
  auto state = std::make_unique<State>();
  // A failed fstat or an empty file leaves mapping at MAP_FAILED, and the open fails as unmapped.
  if (fstat(fd, &info) == 0 && info.st_size > 0) {
    state->mappingSize = static_cast<std::size_t>(info.st_size);
    state->mapping = mmap(nullptr, state->mappingSize, PROT_READ, MAP_PRIVATE, fd, 0);
  }
  // The mapping keeps the file's bytes reachable; the descriptor is no longer needed.
  ::close(fd);
  if (state->mapping == MAP_FAILED) return Failure::kFileUnmapped;

  const std::span<const std::uint8_t> file(static_cast<const std::uint8_t*>(state->mapping), state->mappingSize);
  const std::optional<std::size_t> imageEnd = FindExecutableImageEnd(file);
  // An image end equal to the file size means nothing follows the executable.
  if (!imageEnd || *imageEnd >= file.size()) return Failure::kNothingAppended;
  // minizip sees only the appended bytes, so its offsets count from the end of the image.
  if (!state->OpenArchive(file.data() + *imageEnd, file.size() - *imageEnd)) return Failure::kArchiveUnreadable;
  // state_ is set only after every step has passed.
  state_ = std::move(state);
  return Failure::kNone;
}

Result PackageArchive::OpenMemory(std::span<const std::uint8_t> archive) {
  state_.reset();
  auto state = std::make_unique<State>();
  // The archive points at the caller's bytes without copying them, so they must stay alive and
  // unchanged while it is open.
  if (archive.empty() || !state->OpenArchive(archive.data(), archive.size())) return Failure::kArchiveUnreadable;
  state_ = std::move(state);
  return Failure::kNone;
}

bool PackageArchive::IsOpen() const { return state_ != nullptr && state_->zip != nullptr; }

bool PackageArchive::OpenItem(const std::string& name, std::uint64_t& size) const {
  // Names ending in '/' are directory entries and give nothing to read.
  if (!IsOpen() || name.empty() || name.back() == '/') return false;
  unzFile zip = state_->zip;
  // The 1 asks minizip for a case-sensitive match.
  if (unzLocateFile(zip, name.c_str(), 1) != UNZ_OK) return false;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      !PlausibleMember(info, state_->stream.size))
    return false;
  size = info.uncompressed_size;
  // On success the member is left open; each caller must close it with unzCloseCurrentFile.
  return unzOpenCurrentFile(zip) == UNZ_OK;
}

Result PackageArchive::ReadItem(const std::string& name, std::vector<std::uint8_t>& bytes,
                                std::size_t maxBytes) const {
  // Cleared first, so every failure returns empty bytes.
  bytes.clear();
  std::uint64_t size = 0;
  if (!OpenItem(name, size)) return Failure::kItemUnreadable;
  unzFile zip = state_->zip;
  // The claimed size is checked against maxBytes before anything is allocated.
  if (size > maxBytes) {
    unzCloseCurrentFile(zip);
    return Failure::kItemUnreadable;
  }
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
  std::size_t done = 0;
  bool failed = false;
  while (done < buffer.size()) {
    // unzReadCurrentFile takes an unsigned length, so reads go in 1 GiB pieces; a 3 GiB member
    // needs at least three.
    constexpr std::size_t kChunk = 1u << 30;
    const auto want = static_cast<unsigned>(std::min(buffer.size() - done, kChunk));
    const int got = unzReadCurrentFile(zip, buffer.data() + done, want);
    // A 0 before the buffer is full means the member is shorter than its header claims.
    if (got <= 0) {
      failed = true;
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  // Closing checks the CRC once the whole member has been read.
  const int closed = unzCloseCurrentFile(zip);
  // bytes is replaced only after a full, CRC-checked read.
  if (failed || done != buffer.size() || closed != UNZ_OK) return Failure::kItemUnreadable;
  bytes = std::move(buffer);
  return Failure::kNone;
}

// Hands kStreamChunk-sized pieces to the sink until minizip reports the end, a read fails, the
// sink returns false, or the total passes the header size. The sink may already have received
// pieces when the result is a failure.
Result PackageArchive::StreamItem(const std::string& name, const ItemSink& sink) const {
  std::uint64_t size = 0;
  if (!OpenItem(name, size)) return Failure::kItemUnreadable;
  unzFile zip = state_->zip;
  std::vector<std::uint8_t> piece(kStreamChunk);
  std::uint64_t done = 0;
  bool failed = false;
  // The header's size is checked too: deflate data may run on past the size it claims.
  while (!failed) {
    const int got = unzReadCurrentFile(zip, piece.data(), static_cast<unsigned>(piece.size()));
    if (got == 0) break;
    if (got < 0) {
      failed = true;
      break;
    }
    done += static_cast<std::uint64_t>(got);
    // Once the total passes the header size, that piece is not handed to the sink, because ||
    // stops before calling it.
    failed = done > size || !sink(std::span<const std::uint8_t>(piece.data(), static_cast<std::size_t>(got)));
  }
  const int closed = unzCloseCurrentFile(zip);
  // done != size also catches a member that ends short of its claimed size.
  if (failed || done != size || closed != UNZ_OK) return Failure::kItemUnreadable;
  return Failure::kNone;
}

std::vector<std::string> PackageArchive::ItemNames() const {
  std::vector<std::string> names;
  if (!IsOpen()) return names;
  unzFile zip = state_->zip;
  // Zip name lengths are 16-bit, so 65535 characters plus a terminator always fit.
  std::vector<char> name(65536);
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    // The walk stops at the first entry whose information cannot be read, and the names gathered
    // so far are returned.
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK) break;
    names.emplace_back(name.data(), std::min<std::size_t>(info.size_filename, name.size() - 1));
  }
  return names;
}

}  // namespace package
