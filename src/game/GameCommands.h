#pragma once
// What the game window's buttons, settings-menu items and function keys do, and the
// command ids they arrive with.
#include <array>
#include <string>
#include <vector>

#include "configuration/LauncherConfig.h"

namespace game {

enum class GameAction {
  None,
  Close,             // close confirmation
  Maximize,
  Minimize,
  HideToTray,
  Restore,
  SettingsMenu,
  Restart,           // restart confirmation
  ClearCache,        // cache-clearing confirmation
  ToggleFullScreen,
};

constexpr int kButtonIdBase = 180;    // title-strip button: 180 + its type
constexpr int kMenuIdBase = 2034;     // settings-menu item: 2034 + its type
constexpr int kBrowserId = 170;
constexpr int kCancelCommandId = 2;   // IDCANCEL: the close request

// The action of a title-strip button of this type (None for types that only draw, or that
// open their address themselves).
GameAction ActionForButtonType(int type);
// The action of a settings-menu entry of this type.
GameAction ActionForMenuType(int type);
// The action of a command id: a button's, a menu item's, or the close request (id 2).
GameAction ActionForCommand(int id);

// The settings menu: one item per entry in configuration order, id 2034 + type, its title as
// text; the version entry (type 4) shows its title directly followed by the version.
struct MenuItem {
  int id = 0;
  std::string text;
  bool operator==(const MenuItem&) const = default;
};
std::vector<MenuItem> SettingsMenuItems(const std::vector<configuration::MenuDef>& menus,
                                        const std::string& version);

// F1 ... F12, entry n - 1 for Fn.
using FunctionKeyTable = std::array<GameAction, 12>;

// Binds the button types 5, 8, 11, 7, 6, 10 and then the menu types 2, 1, 3, each through all
// entries of that type in configuration order; a later binding replaces an earlier one on
// the same key. Entries bind whether or not their button could be made.
FunctionKeyTable BindFunctionKeys(const std::vector<configuration::GameButtonDef>& buttons,
                                  const std::vector<configuration::MenuDef>& menus);

// What a key press means to the game window.
struct KeyDecision {
  bool consume = false;
  int functionKey = 0;  // 1 ... 12 when the key's binding is to run
};
// A key press with its virtual-key code: F1 ... F12 run their binding and are consumed,
// bound or not. A function key held with Alt, and F10 (both system keys to the platform),
// run nothing and pass on, as does every other key (Enter and Escape close nothing).
KeyDecision DecideKey(unsigned virtualKey, bool altHeld);

}  // namespace game
