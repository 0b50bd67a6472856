// Parsing the configuration: raw INI throughput, and the whole start-up step (store plus
// model) on the demo skin's cg.txt.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "configuration/LauncherConfig.h"

namespace {

// About 4 MB shaped like a configuration: many numbered sections of short keys, comment
// lines, CRLF line ends and UTF-8 values.
std::string LargeIni() {
  // The gamebutton sections come after a [global] section. The loop checks the size before it adds
  // each block, so the text ends somewhat past 4 * 1024 * 1024 = 4194304 bytes, by less than one
  // block. Each block carries a comment line, a negative x, a "tips = " key with blanks around
  // '=', and UTF-8 text.
  std::string text = "\xEF\xBB\xBF; generated\r\n[global]\r\nlinkCount=1\r\n";
  for (int n = 1; text.size() < 4u * 1024 * 1024; ++n) {
    const std::string number = std::to_string(n);
    text += "[gamebutton" + number + "]\r\n; button " + number + "\r\nx=-" + number + "\r\ny=4\r\ntype=1\r\n" +
            "image=" + number + "\r\ncolor=16777215\r\ntitle=按钮 " + number +
            "\r\nurl=https://example.test/page?client=%s&n=" + number + "\r\ntips = 提示\r\n\r\n";
  }
  return text;
}

// A representative cg.txt for when the demo skin is not in the tree.
std::string RepresentativeConfig() {
  // The counts in [global] match the sections added below: linkCount=6 and six [linkN],
  // menuCount=4, picCount=16 and gameButtonCount=9. The last one has a blank before '=', so the
  // key's trimming is exercised.
  std::string text =
      "\xEF\xBB\xBF; header comment\r\n[global]\r\ngameheader=play:\r\nlinkCount=6\r\nminGameWidth=1000\r\n"
      "minGameHeight=640\r\ntitleColor=11197680\r\ntitle=演示 · Star Harbor 星港\r\nclosemsg=确定要退出游戏吗？\r\n"
      "menuCount=4\r\npicCount=16\r\ngameButtonCount =9\r\nloginCenterColor=3021327\r\n";
  // No header has been added yet, so the eight edgeImage keys still land in [global].
  for (int n = 1; n <= 8; ++n) text += "edgeImage" + std::to_string(n) + "=" + std::to_string(n) + "\r\n";
  for (int n = 1; n <= 6; ++n) {
    text += "\r\n[link" + std::to_string(n) + "]\r\nurl=https://example.test/?client=%s\r\nx=" + std::to_string(40 * n) +
            "\r\ny=396\r\ntype=1\r\n";
  }
  for (int n = 1; n <= 4; ++n) text += "\r\n[menu" + std::to_string(n) + "]\r\ntitle=菜单\r\ntype=" + std::to_string(n) + "\r\n";
  for (int n = 1; n <= 16; ++n) {
    text += "\r\n[gamePic" + std::to_string(n) + "]\r\nx=" + std::to_string(20 * n) +
            "\r\ny=0\r\nwidth=20\r\nheight=20\r\ninterval=1\r\ncount=3\r\n";
  }
  for (int n = 1; n <= 9; ++n) {
    // Button n gets x = -30n, type n+3 and image n+8; for example, button 2 gets x=-60, type=5 and
    // image=10.
    text += "\r\n[gamebutton" + std::to_string(n) + "]\r\nx=-" + std::to_string(30 * n) + "\r\ny=4\r\ntype=" +
            std::to_string(n + 3) + "\r\nimage=" + std::to_string(n + 8) + "\r\ntips=提示\r\n";
  }
  return text;
}

std::string DemoConfig() {
  // Read in binary mode, so CRLF line ends reach the parser unchanged. The directory macro joins
  // the path by string-literal concatenation.
  std::ifstream file(VORREL_SOURCE_DIR "/skins/demo/config/cg.txt", std::ios::binary);
  if (!file) return RepresentativeConfig();
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void BM_IniStoreLoad(benchmark::State& state) {
  // Built once, outside the timed loop, so only the store's work is measured.
  const std::string text = LargeIni();
  for (auto _ : state) {
    // A new store on each pass, so every iteration also pays for building and freeing the section
    // map.
    configuration::IniStore store;
    benchmark::DoNotOptimize(store.Load(text.data(), static_cast<long long>(text.size())));
    // One lookup into the freshly parsed map. DoNotOptimize keeps both results from being dropped.
    benchmark::DoNotOptimize(store.GetValue("gamebutton1", "title", nullptr));
  }
  // Bytes per pass times passes, so the report reads as parsing throughput.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_IniStoreLoad)->Unit(benchmark::kMillisecond);

void BM_LoadAndReadDemoConfig(benchmark::State& state) {
  const std::string text = DemoConfig();
  for (auto _ : state) {
    configuration::LauncherConfig config;
    config.Load(text.data(), static_cast<long long>(text.size()));
    // The whole start-up step: Load fills the store, and ReadConfig builds the model from it.
    benchmark::DoNotOptimize(config.ReadConfig());
    benchmark::DoNotOptimize(config.gameButtons.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  // The size tells which text was measured: the demo file or the fallback.
  state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_LoadAndReadDemoConfig)->Unit(benchmark::kMicrosecond);

}  // namespace
