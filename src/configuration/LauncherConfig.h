#pragma once
// Every configuration value of the client, read once at start from config/cg.txt of the
// package, and the package itself.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configuration/ConfigSchema.h"
#include "configuration/ConfigResult.h"
#include "configuration/IniStore.h"
#include "package/Bitmap.h"
#include "package/Image.h"
#include "package/PackageArchive.h"

namespace configuration {

// A COLORREF: red in the low byte, then green, then blue.
using Colour = std::uint32_t;
constexpr Colour kWhite = 0xFFFFFF;

// The highest section number read for [linkN], [menuN], [gamePicN] and [gamebuttonN]: section
// names hold at most 15 bytes, so "gamebutton" can carry no larger number. Larger counts read
// this many records.
constexpr int kMaxSectionNumber = 99999;

// Texts keep at most their field width less one byte (they were fixed-size fields ended by
// a zero byte); a longer value is cut there, never written past it.
struct LinkDef {
  static constexpr std::size_t kUrlWidth = 256;
  std::string url = "_blank";
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int type = 0;
};

struct SpriteDef {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int interval = 0;  // vertical gap between the state frames, which lie one below the other
  int count = 0;     // number of frames (read, not used)
};

struct GameButtonDef {
  static constexpr std::size_t kTitleWidth = 32;
  static constexpr std::size_t kUrlWidth = 256;
  static constexpr std::size_t kTipsWidth = 32;
  int x = 0;  // from the window's right edge
  int y = 0;
  int type = 0;
  int image = 0;  // 1-based sprite number
  Colour color = kWhite;
  int shortCut = 0;  // n binds Fn, 1 to 12
  std::string title;
  std::string url;
  std::string tips;
};

struct MenuDef {
  static constexpr std::size_t kTitleWidth = 32;
  std::string title;
  int type = 0;
  int shortCut = 0;
};

// Button types shared by [linkN] and [gamebuttonN].
enum ButtonType : int {
  kButtonLink = 1,
  kButtonMinimiseLauncher = 2,
  kButtonCloseLauncher = 3,
  kButtonWebArea = 4,
  kButtonClose = 5,
  kButtonMaximise = 6,
  kButtonMinimise = 7,
  kButtonHideToTray = 8,
  kButtonNone = 9,
  kButtonRestore = 10,
  kButtonSettings = 11,
  kButtonPageLink = 12,
};

// Settings-menu entry types.
enum MenuType : int {
  kMenuRestart = 1,
  kMenuClearCache = 2,
  kMenuFullScreen = 3,
  kMenuVersion = 4,
};

// Frame slots, in the order of edgeImage1 .. edgeImage8.
enum EdgeSlot : int {
  EdgeTopLeft = 0,
  EdgeTop,
  EdgeTopRight,
  EdgeLeft,
  EdgeRight,
  EdgeBottomLeft,
  EdgeBottom,
  EdgeBottomRight,
};

class LauncherConfig : public IniStore {
 public:
  // Reads config/cg.txt (or the given item) from the open package into the store:
  // kItemUnreadable when the item cannot be read, kTextUnloaded when the store cannot take it.
  Result LoadFromPackage(const std::string& itemName);

  // Fills every field from the store by Schema(); kNoLink when fewer than one link is
  // configured (the fields of [global] are filled even then).
  Result ReadConfig();

  // Every section kind ReadConfig reads, [global] first, with its keys.
  static const std::vector<SectionSchema>& Schema();

  // The image loaders of the package (see package/PackageImages.h).
  package::Result LoadPackageImage(const std::string& name, std::unique_ptr<package::Image>& image) const;
  package::Result LoadPackageBitmap(const std::string& name, package::Bitmap& bitmap) const;

  // The sprite with the 1-based number, or null when it names none.
  const SpriteDef* Sprite(int number) const;

  package::PackageArchive archive;

  std::string gameheader;                       // 64
  std::vector<LinkDef> links;
  std::vector<SpriteDef> sprites;
  std::vector<GameButtonDef> gameButtons;
  int top = 0, left = 0, right = 0, bottom = 0;
  int topLeftImage = 0, topRightImage = 0, bottomLeftImage = 0, bottomRight = 0, topImage = 0, leftImage = 0;
  int logx = 0, logy = 0, titlex = 0, titley = 0, titleWidth = 0, titleHeight = 0, htmlHeadHeight = 0, force = 0;
  std::string title;                            // 128
  std::string from;                             // 64
  std::string initname;                         // 64
  std::string firstUrl;                         // 128
  std::string notityTitle;                      // 64
  std::string notifyCloseTitle;                 // 64
  std::string clearFlashTitle;                  // 64
  std::string clearFlashMsg;                    // 128
  std::string versionUrl;                       // 128
  std::string exeUrl;                           // 128
  int port = 80;
  std::string server;                           // 64
  std::string version;                          // 64
  std::string closeMsg;                         // 64
  Colour titleColor = kWhite;
  Colour loginCenterColor = kWhite;
  int minGameWidth = 800;
  int minGameHeight = 600;
  std::vector<MenuDef> menus;
  std::array<int, 8> edgeImages{9, 9, 9, 9, 9, 9, 9, 9};
  // Optional: further sites (registrable domains separated by spaces) whose frames in the game
  // page may call window.external; empty: only the game page's own site.
  std::string bridgeSites;                      // 256

 private:
  std::vector<std::uint8_t> iniBytes_;
};

// The decimal conversion of a configuration number: leading whitespace, an optional sign,
// digits up to the first other byte; no digits give 0; out-of-range values saturate.
int ParseConfigInt(const char* text);

// Cuts a text to a field of the given width: at most width - 1 bytes, and a UTF-8 character
// that would be cut in two is left out whole.
std::string FitField(const char* text, std::size_t width);

// N when the section name is the prefix followed by N in decimal (letter case ignored, as the
// store does; no leading zero; N up to kMaxSectionNumber), else 0.
int SectionNumber(std::string_view name, std::string_view prefix);

}  // namespace configuration
