#pragma once
// Real packages and real PNGs for the package tests: archives made by the `zip` command and by
// Python's zipfile, appended with a plain byte copy to real or hand-built executables.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

namespace package_test {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const Bytes& bytes);
Bytes ToBytes(const std::string& text);

// A fresh directory, removed with everything in it when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Item name -> content.
using Items = std::map<std::string, Bytes>;

// Writes the items under `dir` and zips the folder "config" with the `zip` command (which adds
// the directory entry "config/").
Bytes ZipWithZipTool(const TempDir& dir, const Items& items);

struct PythonZipOptions {
  bool stored = false;
  bool zip64 = false;
  bool directoryEntry = true;  // adds "config/" first
};
Bytes ZipWithPython(const TempDir& dir, const Items& items, const PythonZipOptions& options);

// A small but well-formed 32-bit PE file whose last section's raw data ends at its last byte.
// `lastSectionRawSize` lets a test make the last section (raw data at 0x400) reach past the file.
Bytes MinimalPe(std::uint32_t lastSectionRawSize = 0x200);
// The bytes of a real ELF executable of this system.
Bytes RealElf();

Bytes Concat(const Bytes& a, const Bytes& b);

// The items of a whole skin: cg.txt, main1/style/logo and the images of six link buttons.
Items SixteenSkinItems();

// Records message boxes instead of showing them while alive.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  const std::vector<platform::MessageBoxRequest>& Messages() const { return messages_; }
  std::vector<std::string> Texts() const;

 private:
  std::vector<platform::MessageBoxRequest> messages_;
};

// PNG encoding with libpng, so the decoder is fed files a real encoder made.
struct PngPicture {
  int width = 0;
  int height = 0;
  int colourType = 0;  // PNG_COLOR_TYPE_*
  int depth = 8;
  bool interlaced = false;
  Bytes rows;                                    // packed PNG rows, no padding, top row first
  std::vector<std::uint8_t> paletteRgb;          // 3 bytes an entry
  std::vector<std::uint8_t> transparency;        // tRNS alphas (palette)
  int transparentGray = -1;                      // tRNS gray value (gray images)
};
Bytes EncodePng(const PngPicture& picture);

// A width x height 8-bit RGBA sheet with varied colours and alphas (0, 128 and 255 among them).
PngPicture RgbaSheet(int width, int height);
// The straight RGBA of pixel (x, y) of RgbaSheet.
std::array<std::uint8_t, 4> RgbaSheetPixel(int x, int y);

}  // namespace package_test
