/*
 * Turns configured button and menu types, and the command ids built from them, into GameActions,
 * builds the settings menu's items and the F1 to F12 binding table, and sorts key presses. Ids are
 * the type plus kButtonIdBase or kMenuIdBase, so ActionForCommand undoes the numbering that
 * SettingsMenuItems and the button ids create.
 */
#include "game/GameCommands.h"

namespace game {

using namespace configuration;

GameAction ActionForButtonType(int type) {
  switch (type) {
    case kButtonClose: return GameAction::Close;
    case kButtonMaximise: return GameAction::Maximize;
    case kButtonMinimise: return GameAction::Minimize;
    case kButtonHideToTray: return GameAction::HideToTray;
    case kButtonRestore: return GameAction::Restore;
    case kButtonSettings: return GameAction::SettingsMenu;
    default: return GameAction::None;
  }
}

GameAction ActionForMenuType(int type) {
  switch (type) {
    case kMenuRestart: return GameAction::Restart;
    case kMenuClearCache: return GameAction::ClearCache;
    case kMenuFullScreen: return GameAction::ToggleFullScreen;
    default: return GameAction::None;
  }
}

GameAction ActionForCommand(int id) {
  if (id == kCancelCommandId) return GameAction::Close;
  // Only ids from restart's to full screen's pass this test, and ActionForMenuType still maps any
  // other type in that span to None.
  if (id >= kMenuIdBase + kMenuRestart && id <= kMenuIdBase + kMenuFullScreen) return ActionForMenuType(id - kMenuIdBase);
  // The lower bound is strict, so id 180 itself (type 0) is never treated as a button command.
  if (id > kButtonIdBase && id <= kButtonIdBase + kButtonPageLink) return ActionForButtonType(id - kButtonIdBase);
  return GameAction::None;
}

std::vector<MenuItem> SettingsMenuItems(const std::vector<MenuDef>& menus, const std::string& version) {
  std::vector<MenuItem> items;
  items.reserve(menus.size());
  // The version is appended to the title with no separator, so any spacing must already be in the
  // configured title.
  for (const MenuDef& menu : menus)
    items.push_back({kMenuIdBase + menu.type, menu.type == kMenuVersion ? menu.title + version : menu.title});
  return items;
}

FunctionKeyTable BindFunctionKeys(const std::vector<GameButtonDef>& buttons, const std::vector<MenuDef>& menus) {
  FunctionKeyTable keys{};
  // Shortcuts outside 1 to 12 are dropped. Shortcut n fills slot n - 1, so shortcut 3 (F3) fills
  // index 2.
  auto bind = [&keys](int shortCut, GameAction action) {
    if (shortCut >= 1 && shortCut <= 12) keys[shortCut - 1] = action;
  };
  // The order matters because a later binding on the same key overwrites an earlier one. Menu
  // entries therefore win over buttons, and within each list a type later in this order wins.
  for (int type : {kButtonClose, kButtonHideToTray, kButtonSettings, kButtonMinimise, kButtonMaximise, kButtonRestore})
    for (const GameButtonDef& button : buttons)
      if (button.type == type) bind(button.shortCut, ActionForButtonType(type));
  for (int type : {kMenuClearCache, kMenuRestart, kMenuFullScreen})
    for (const MenuDef& menu : menus)
      if (menu.type == type) bind(menu.shortCut, ActionForMenuType(type));
  return keys;
}

KeyDecision DecideKey(unsigned virtualKey, bool altHeld) {
  constexpr unsigned kF1 = 0x70, kF10 = 0x79, kF12 = 0x7B;
  // Non-function keys return the default decision: not consumed, with function key 0.
  if (virtualKey < kF1 || virtualKey > kF12) return {};
  if (altHeld || virtualKey == kF10) return {};
  // For example, code 0x74 gives 0x74 - kF1 + 1, which is function key 5.
  return {true, static_cast<int>(virtualKey - kF1) + 1};
}

}  // namespace game
