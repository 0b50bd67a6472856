// Opening the package and reading its items, and decoding the sprite sheet. The package is built
// here from the demo skin (or, without it, from 16 synthetic items of a skin's sizes), appended
// to a real ELF executable with a plain byte copy, exactly as the packer lays it out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "PackageFixtures.h"
#include "package/PackageArchive.h"
#include "package/PackageImages.h"
#include "package/PngDecoder.h"

namespace {

namespace fs = std::filesystem;
using package_test::Bytes;
using package_test::ReadFile;
using package_test::WriteFile;

// An RGBA sheet with varied colours and alpha, encoded by libpng.
Bytes SyntheticSheet(int width, int height) { return package_test::EncodePng(package_test::RgbaSheet(width, height)); }

// Built once for all package benchmarks: a temporary folder, the client file (an executable
// followed by the zip), the names of the file items, and the sheet's PNG bytes.
struct Fixture {
  package_test::TempDir dir;
  fs::path client;
  std::vector<std::string> items;
  Bytes sheet;

  Fixture() {
    fs::path skin = fs::path(VORREL_SOURCE_DIR) / "skins" / "demo";
    // Without the demo skin, a synthetic skin is written instead: a 2000-byte cg.txt, main1, style
    // and logo sheets, and an _n/_d pair for links 1 to 6. That is 1 + 3 + 12 = 16 items.
    if (!fs::exists(skin / "config" / "cg.txt")) {
      skin = dir / "skin";
      WriteFile(skin / "config/cg.txt", Bytes(2000, 'a'));
      WriteFile(skin / "config/main1.png", SyntheticSheet(400, 300));
      WriteFile(skin / "config/style.png", SyntheticSheet(260, 120));
      WriteFile(skin / "config/logo.png", SyntheticSheet(16, 16));
      for (int link = 1; link <= 6; ++link) {
        WriteFile(skin / ("config/" + std::to_string(link) + "_n.png"), SyntheticSheet(120, 32));
        WriteFile(skin / ("config/" + std::to_string(link) + "_d.png"), SyntheticSheet(120, 32));
      }
    }
    // The sheet comes from whichever skin is in use.
    sheet = fs::exists(skin / "config/style.png") ? ReadFile(skin / "config/style.png") : SyntheticSheet(260, 120);
    const fs::path zip = dir / "package.zip";
    // The zip tool runs from inside the skin folder, so item names are relative to it
    // (config/...). The -X option leaves out extra file attributes.
    const std::string command = "cd '" + skin.string() + "' && zip -q -r -X '" + zip.string() + "' .";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("zip failed");
    client = dir / "client";
    // The executable's bytes come first, then the zip's, making a package appended to an ELF file.
    WriteFile(client, package_test::Concat(ReadFile("/usr/bin/true"), ReadFile(zip)));
    package::PackageArchive opened;
    // The layout is checked once here, and the fixture throws if it is wrong. Entries ending in
    // '/' are folders and are left out of items.
    if (!opened.OpenFile(client.string())) throw std::runtime_error("package does not open");
    for (const auto& name : opened.ItemNames())
      if (!name.empty() && name.back() != '/') items.push_back(name);
  }
};

Fixture& Shared() {
  // A function-local static is built on its first call, before any benchmark's timed loop, and is
  // shared by all the benchmarks.
  static Fixture fixture;
  return fixture;
}

void BM_OpenPackage(benchmark::State& state) {
  const Fixture& f = Shared();
  for (auto _ : state) {
    package::PackageArchive archive;
    // Times OpenFile alone, on a new archive each pass.
    benchmark::DoNotOptimize(archive.OpenFile(f.client.string()));
  }
}
BENCHMARK(BM_OpenPackage);

void BM_ReadEveryItem(benchmark::State& state) {
  const Fixture& f = Shared();
  package::PackageArchive archive;
  // Opened once, so only ReadItem is timed.
  archive.OpenFile(f.client.string());
  // Summed over every pass, so SetBytesProcessed gets the total bytes read.
  std::int64_t bytesRead = 0;
  for (auto _ : state) {
    for (const auto& name : f.items) {
      std::vector<std::uint8_t> bytes;
      if (!archive.ReadItem(name, bytes)) state.SkipWithError("item unreadable");
      bytesRead += static_cast<std::int64_t>(bytes.size());
    }
  }
  state.SetBytesProcessed(bytesRead);
  state.counters["items"] = static_cast<double>(f.items.size());
}
BENCHMARK(BM_ReadEveryItem);

void BM_DecodeSheetBitmap(benchmark::State& state) {
  const Fixture& f = Shared();
  for (auto _ : state) {
    package::Bitmap bitmap;
    if (!package::DecodePngBitmap(f.sheet.data(), f.sheet.size(), bitmap)) state.SkipWithError("undecodable");
    // Row(0) keeps the decoded pixels observable. BM_DecodeSheetImage times the same bytes through
    // Image::FromPng.
    benchmark::DoNotOptimize(bitmap.Row(0));
  }
}
BENCHMARK(BM_DecodeSheetBitmap);

void BM_DecodeSheetImage(benchmark::State& state) {
  const Fixture& f = Shared();
  for (auto _ : state) {
    package::Image image = package::Image::FromPng(f.sheet);
    benchmark::DoNotOptimize(image.Surface());
  }
}
BENCHMARK(BM_DecodeSheetImage);

void BM_CropSprite(benchmark::State& state) {
  const Fixture& f = Shared();
  package::Bitmap sheet;
  package::DecodePngBitmap(f.sheet.data(), f.sheet.size(), sheet);
  // The sheet is decoded once, outside the loop, so only the crop is timed.
  for (auto _ : state) benchmark::DoNotOptimize(package::CropSprite(sheet, 0, 35, 28, 26).Row(0));
}
BENCHMARK(BM_CropSprite);

}  // namespace
