#pragma once
// What start-up tells the user when the package or the configuration fails: a message box with
// this text and caption (OK only, no owner), or nothing at all. The lower layers only say what
// failed; the words live here.
#include <optional>
#include <string_view>

#include "configuration/ConfigResult.h"
#include "package/PackageResult.h"

namespace app {

struct StartupMessage {
  std::string_view text;
  std::string_view caption;
};

inline constexpr std::string_view kStartupFailedCaption = "启动失败";

constexpr std::optional<StartupMessage> StartupMessageFor(package::Failure failure) {
  using package::Failure;
  switch (failure) {
    case Failure::kFileUnmapped:
      return StartupMessage{"CreateMapFile fail", kStartupFailedCaption};
    case Failure::kNothingAppended:
      return StartupMessage{"没有附加配置文件,请打包配置文件", kStartupFailedCaption};
    case Failure::kArchiveUnreadable:
      return StartupMessage{"OpenZip失败", kStartupFailedCaption};
    // The items start-up reads straight from the package are images; config/cg.txt comes
    // through the configuration, which has its own failure for it.
    case Failure::kItemUnreadable:
      return StartupMessage{"读取图片失败", kStartupFailedCaption};
    case Failure::kNone:
    case Failure::kFileUnopened:       // no file to map: the run ends without a word
    case Failure::kImageUndecodable:   // the image loaders fail quietly on bad bytes
      break;
  }
  return std::nullopt;
}

constexpr std::optional<StartupMessage> StartupMessageFor(configuration::Failure failure) {
  using configuration::Failure;
  switch (failure) {
    case Failure::kItemUnreadable:
      return StartupMessage{"读取ini文件失败", kStartupFailedCaption};
    case Failure::kTextUnloaded:
      return StartupMessage{"装载ini文件失败", kStartupFailedCaption};
    case Failure::kNone:
    case Failure::kNoLink:  // nothing to show, and nothing said
      break;
  }
  return std::nullopt;
}

}  // namespace app
