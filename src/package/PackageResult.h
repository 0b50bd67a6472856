#pragma once
// How the package reports a failure: every operation that can fail gives a Result. The layer
// above decides what, if anything, the user is told about it.

namespace package {

enum class Failure {
  kNone,
  kFileUnopened,       // no path, or the file does not open
  kFileUnmapped,       // the file is empty or its bytes cannot be mapped
  kNothingAppended,    // no package follows the executable image
  kArchiveUnreadable,  // the bytes are no ZIP archive whose whole directory can be walked
  kItemUnreadable,     // no item of that exact name, or it cannot be extracted whole
  kImageUndecodable,   // the bytes are no PNG the decoder reads
};

// Success, or the failure that stopped an operation. True on success, so
// `if (!archive.OpenFile(path))` reads as a plain check. (Not "Status": X11 defines that name.)
struct Result {
  Result(Failure why = Failure::kNone) : failure(why) {}
  explicit operator bool() const { return failure == Failure::kNone; }
  Failure failure;
};

}  // namespace package
