/*
 * Builds inputs for the package tests: whole-file byte I/O, a temporary directory removed on
 * destruction, zip archives made by the zip tool or a Python script, a hand-built PE image, an ELF
 * read from /usr/bin/true, and PNGs encoded with libpng. It also provides a recorder that captures
 * message boxes. The zip builders write each item to disk under the TempDir, run a shell command,
 * then read the archive back. Failed commands or file operations throw std::runtime_error.
 * RgbaSheetPixel depends only on coordinates, so tests regenerate expected pixels instead of
 * storing them.
 */
#include "PackageFixtures.h"

#include <png.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace package_test {

namespace fs = std::filesystem;

// Throws if the file cannot be opened; otherwise returns every byte unchanged, read in binary
// mode.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  // Creates parent directories so item names like config/x.png can be written directly.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream state is checked after the write, so a failed write throws too.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

TempDir::TempDir() {
  // mkdtemp replaces the XXXXXX in place, which needs the writable buffer std::string::data gives.
  std::string pattern = (fs::temp_directory_path() / "vorrel-package-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// The error_code overload keeps the destructor from throwing when removal fails.
TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

namespace {

// Wraps text in single quotes for the shell, turning each embedded quote into '\'' so it's becomes
// 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Any nonzero exit status, including a missing tool, throws with the command in the message.
void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("command failed: " + command);
}

}  // namespace

// Writes items under skin-zip and runs zip from there over config, so only items under config/ are
// archived and entry names start with config/. The old output is removed first because zip adds to
// an existing archive.
Bytes ZipWithZipTool(const TempDir& dir, const Items& items) {
  const fs::path skin = dir / "skin-zip";
  for (const auto& [name, content] : items) WriteFile(skin / name, content);
  const fs::path out = dir / "package-zip.zip";
  fs::remove(out);
  Run("cd " + Quote(skin.string()) + " && zip -q -r -X " + Quote(out.string()) + " config");
  return ReadFile(out);
}

// Each item's content goes into a numbered file, and the entry name is passed as name=path. The
// option flags are appended before the items, and directoryEntry adds an explicit config/ entry.
Bytes ZipWithPython(const TempDir& dir, const Items& items, const PythonZipOptions& options) {
  const fs::path sources = dir / "sources-python";
  const fs::path out = dir / "package-python.zip";
  // The system interpreter starts much faster than a version manager's shim.
  const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  std::string command = python + " " + Quote(std::string(VORREL_SOURCE_DIR) + "/tests/support/make_zip.py") + " " +
                        Quote(out.string());
  if (options.stored) command += " --stored";
  if (options.zip64) command += " --zip64";
  if (options.directoryEntry) command += " config/";
  int counter = 0;
  for (const auto& [name, content] : items) {
    const fs::path source = sources / std::to_string(counter++);
    WriteFile(source, content);
    command += " " + Quote(name + "=" + source.string());
  }
  Run(command);
  return ReadFile(out);
}

namespace {
// Put16 and Put32 store little-endian values, as PE headers need.
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8;
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}
}  // namespace

// Makes a 0x600-byte PE with e_lfanew 0x80 and two sections. The section table starts at 0x80 +
// 248: 24 bytes of signature and file header, plus the 0xE0 optional header. The .data section
// starts at 0x400 with the caller's raw size, so it can claim more or less than the 0x200 bytes
// actually present.
Bytes MinimalPe(std::uint32_t lastSectionRawSize) {
  Bytes pe(0x600, 0);
  pe[0] = 'M';
  pe[1] = 'Z';
  const std::size_t lfanew = 0x80;
  Put32(pe, 0x3C, lfanew);
  std::memcpy(&pe[lfanew], "PE\0\0", 4);
  Put16(pe, lfanew + 4, 0x14C);       // i386
  Put16(pe, lfanew + 6, 2);           // two sections
  Put16(pe, lfanew + 20, 0xE0);       // PE32 optional header
  Put16(pe, lfanew + 22, 0x0102);     // executable, 32-bit
  Put16(pe, lfanew + 24, 0x10B);      // PE32 magic
  const std::size_t table = lfanew + 248;
  std::memcpy(&pe[table], ".text", 5);
  Put32(pe, table + 8, 0x200);
  Put32(pe, table + 12, 0x1000);
  Put32(pe, table + 16, 0x200);
  Put32(pe, table + 20, 0x200);
  std::memcpy(&pe[table + 40], ".data", 5);
  Put32(pe, table + 40 + 8, 0x200);
  Put32(pe, table + 40 + 12, 0x2000);
  Put32(pe, table + 40 + 16, lastSectionRawSize);
  Put32(pe, table + 40 + 20, 0x400);
  // Fills everything from 0x200 on, header fields included, with a position-dependent pattern so
  // section bytes are not all zero.
  for (std::size_t i = 0x200; i < pe.size(); ++i) pe[i] = static_cast<std::uint8_t>(0xC3 ^ i);
  return pe;
}

// Requires /usr/bin/true to exist; any real ELF serves as the executable a package is appended to.
Bytes RealElf() { return ReadFile("/usr/bin/true"); }

Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes joined = a;
  joined.insert(joined.end(), b.begin(), b.end());
  return joined;
}

// Sixteen items: cg.txt declaring six links, three pictures, and an _n and _d picture per link
// sized by link number, such as 11x8 and 8x11 for link 1.
Items SixteenSkinItems() {
  Items items;
  items["config/cg.txt"] = ToBytes("[global]\nlinkCount=6\ntitle=测试\n");
  items["config/main1.png"] = EncodePng(RgbaSheet(40, 30));
  items["config/style.png"] = EncodePng(RgbaSheet(260, 120));
  items["config/logo.png"] = EncodePng(PngPicture{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}, {}, {}, -1});
  for (int link = 1; link <= 6; ++link) {
    items["config/" + std::to_string(link) + "_n.png"] = EncodePng(RgbaSheet(10 + link, 8));
    items["config/" + std::to_string(link) + "_d.png"] = EncodePng(RgbaSheet(8, 10 + link));
  }
  return items;
}

// Routes every message box to this recorder, which stores the request and answers IDOK; the
// destructor installs an empty handler again.
MessageRecorder::MessageRecorder() {
  platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
    messages_.push_back(request);
    return platform::IDOK;
  });
}

MessageRecorder::~MessageRecorder() { platform::SetMessageBoxHandler({}); }

std::vector<std::string> MessageRecorder::Texts() const {
  std::vector<std::string> texts;
  for (const auto& message : messages_) texts.push_back(message.text);
  return texts;
}

namespace {
// libpng write callback: appends each block to the Bytes passed as the I/O pointer.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void NoFlush(png_structp) {}
}  // namespace

Bytes EncodePng(const PngPicture& picture) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by longjmp back here, so the structures are destroyed and a C++
  // exception is thrown instead.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed");
  }
  png_set_write_fn(png, &out, AppendToBytes, NoFlush);
  png_set_IHDR(png, info, picture.width, picture.height, picture.depth, picture.colourType,
               picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Builds PLTE entries from whole triples; any trailing one or two bytes are ignored.
  for (std::size_t i = 0; i + 2 < picture.paletteRgb.size(); i += 3)
    palette.push_back(png_color{picture.paletteRgb[i], picture.paletteRgb[i + 1], picture.paletteRgb[i + 2]});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_color_16 gray{};
  // A tRNS chunk is written when there are palette alphas or a grey key is set (transparentGray >=
  // 0).
  if (!picture.transparency.empty() || picture.transparentGray >= 0) {
    gray.gray = static_cast<png_uint_16>(picture.transparentGray < 0 ? 0 : picture.transparentGray);
    png_set_tRNS(png, info, picture.transparency.empty() ? nullptr : picture.transparency.data(),
                 static_cast<int>(picture.transparency.size()), picture.transparentGray >= 0 ? &gray : nullptr);
  }
  png_write_info(png, info);
  // Assumes rows are tightly packed and equally long, since the row length is derived by division.
  const std::size_t rowBytes = picture.rows.size() / picture.height;
  std::vector<png_bytep> rows(picture.height);
  for (int y = 0; y < picture.height; ++y) rows[y] = const_cast<png_bytep>(picture.rows.data() + y * rowBytes);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::array<std::uint8_t, 4> RgbaSheetPixel(int x, int y) {
  // Alpha cycles through six values by (x + 2y) % 6, so (0, 0) is transparent and (1, 0) has 128;
  // colour channels wrap modulo 256.
  const std::uint8_t alphas[] = {0, 128, 255, 64, 255, 1};
  return {static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 5 + 3),
          static_cast<std::uint8_t>((x + y) * 3), alphas[(x + 2 * y) % 6]};
}

// Tightly packed 8-bit RGBA rows in row-major order, ready for EncodePng.
PngPicture RgbaSheet(int width, int height) {
  PngPicture picture{width, height, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (std::uint8_t channel : RgbaSheetPixel(x, y)) picture.rows.push_back(channel);
  return picture;
}

}  // namespace package_test
