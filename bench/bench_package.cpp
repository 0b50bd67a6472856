// Opening the package and reading its items, and decoding the sprite sheet. The package is built
// here from the demo skin (or, without it, from 16 synthetic items of a skin's sizes), appended
// to a real ELF executable with a plain byte copy, exactly as the packer lays it out.
#include <benchmark/benchmark.h>
#include <png.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "package/PackageArchive.h"
#include "package/PackageImages.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A 260 x 120 RGBA sheet with smooth colours and varied alpha, encoded by libpng.
Bytes SyntheticSheet(int width, int height) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error("PNG encoding failed");
  png_set_write_fn(png, &out, AppendToBytes, nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      row[x * 4] = static_cast<std::uint8_t>(x);
      row[x * 4 + 1] = static_cast<std::uint8_t>(y * 2);
      row[x * 4 + 2] = static_cast<std::uint8_t>(x + y);
      row[x * 4 + 3] = static_cast<std::uint8_t>((x / 20 + y / 20) % 2 ? 255 : x % 256);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct Fixture {
  fs::path dir;
  fs::path client;
  std::vector<std::string> items;
  Bytes sheet;

  Fixture() {
    std::string pattern = (fs::temp_directory_path() / "vorrel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    fs::path skin = fs::path(VORREL_SOURCE_DIR) / "skins" / "demo";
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
    sheet = fs::exists(skin / "config/style.png") ? ReadFile(skin / "config/style.png") : SyntheticSheet(260, 120);
    const fs::path zip = dir / "package.zip";
    const std::string command = "cd '" + skin.string() + "' && zip -q -r -X '" + zip.string() + "' .";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("zip failed");
    Bytes file = ReadFile("/usr/bin/true");
    const Bytes archive = ReadFile(zip);
    file.insert(file.end(), archive.begin(), archive.end());
    client = dir / "client";
    WriteFile(client, file);
    package::PackageArchive opened;
    if (!opened.OpenFile(client.string())) throw std::runtime_error("package does not open");
    for (const auto& name : opened.ItemNames())
      if (!name.empty() && name.back() != '/') items.push_back(name);
  }
  ~Fixture() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_OpenPackage(benchmark::State& state) {
  const Fixture& f = Shared();
  for (auto _ : state) {
    package::PackageArchive archive;
    benchmark::DoNotOptimize(archive.OpenFile(f.client.string()));
  }
}
BENCHMARK(BM_OpenPackage);

void BM_ReadEveryItem(benchmark::State& state) {
  const Fixture& f = Shared();
  package::PackageArchive archive;
  archive.OpenFile(f.client.string());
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
  for (auto _ : state) benchmark::DoNotOptimize(package::CropSprite(sheet, 0, 35, 28, 26).Row(0));
}
BENCHMARK(BM_CropSprite);

}  // namespace
