#include "game/GameCommands.h"

#include <gtest/gtest.h>

using namespace game;
using configuration::GameButtonDef;
using configuration::MenuDef;

namespace {
GameButtonDef Button(int type, int shortCut, int image = 1) {
  GameButtonDef b;
  b.type = type;
  b.shortCut = shortCut;
  b.image = image;
  return b;
}
MenuDef Menu(int type, int shortCut, std::string title = "t") {
  MenuDef m;
  m.type = type;
  m.shortCut = shortCut;
  m.title = std::move(title);
  return m;
}
}  // namespace

TEST(GameCommands, CommandIdsReachTheirActions) {
  const struct {
    int id;
    GameAction action;
  } cases[] = {
      {185, GameAction::Close},      {186, GameAction::Maximize},  {187, GameAction::Minimize},
      {188, GameAction::HideToTray}, {190, GameAction::Restore},   {191, GameAction::SettingsMenu},
      {181, GameAction::None},       {189, GameAction::None},      {192, GameAction::None},
      {184, GameAction::None},       {2035, GameAction::Restart},  {2036, GameAction::ClearCache},
      {2037, GameAction::ToggleFullScreen}, {2038, GameAction::None}, {2, GameAction::Close},
      {1, GameAction::None},         {170, GameAction::None},      {2034 + 7, GameAction::None},
  };
  for (const auto& c : cases) EXPECT_EQ(ActionForCommand(c.id), c.action) << c.id;
}

TEST(GameCommands, SettingsMenuItems) {
  const std::vector<MenuDef> menus = {Menu(1, 0, "重新启动"), Menu(2, 0, "清除缓存"), Menu(3, 11, "全屏"),
                                      Menu(4, 0, "版本 "), Menu(9, 0, "其他")};
  const std::vector<MenuItem> expected = {
      {2035, "重新启动"}, {2036, "清除缓存"}, {2037, "全屏"}, {2038, "版本 1.2.3"}, {2043, "其他"}};
  EXPECT_EQ(SettingsMenuItems(menus, "1.2.3"), expected);
}

TEST(GameCommands, FunctionKeyBindingOrder) {
  // Buttons bind in the order 5, 8, 11, 7, 6, 10 whatever their configuration order; menus
  // 2, 1, 3 after them, so a menu entry wins over a button on the same key.
  const std::vector<GameButtonDef> buttons = {
      Button(10, 1),  // restore binds last of the buttons: wins F1 over close
      Button(5, 1),
      Button(6, 2),   // maximise on F2, but hide-to-tray binds before it ...
      Button(8, 2),
      Button(11, 3),  // ... and the settings menu on F3 loses to the menu entry below
      Button(7, 4, /*image=*/0),  // no sprite, so no button: still binds
      Button(5, 13),  // out of range
      Button(5, 0),
      Button(1, 5),   // link buttons cannot be bound
      Button(12, 6),
      Button(9, 7),
      Button(8, 12),
  };
  const std::vector<MenuDef> menus = {
      Menu(3, 3),  // full screen on F3, bound last of all
      Menu(1, 3),
      Menu(2, 8),
      Menu(1, 8),  // restart binds after clear-cache: F8 restarts
      Menu(4, 9),  // the version entry cannot be bound
      Menu(3, 11),
      Menu(2, -1),
  };
  FunctionKeyTable expected{};
  expected[0] = GameAction::Restore;
  expected[1] = GameAction::Maximize;
  expected[2] = GameAction::ToggleFullScreen;
  expected[3] = GameAction::Minimize;
  expected[7] = GameAction::Restart;
  expected[10] = GameAction::ToggleFullScreen;
  expected[11] = GameAction::HideToTray;
  EXPECT_EQ(BindFunctionKeys(buttons, menus), expected);
}

TEST(GameCommands, KeyDecisions) {
  const struct {
    unsigned key;
    bool alt;
    bool consume;
    int functionKey;
  } cases[] = {
      {0x70, false, true, 1},   {0x74, false, true, 5},  // F5 never reaches the page
      {0x7B, false, true, 12},  {0x79, false, false, 0}, // F10 is a system key
      {0x73, true, false, 0},   // Alt+F4 goes to the window manager, runs no binding
      {13, false, false, 0},    {27, false, false, 0},   // Enter and Escape close nothing
      {'A', false, false, 0},   {0x6F, false, false, 0}, {0x7C, false, false, 0},
  };
  for (const auto& c : cases) {
    const KeyDecision d = DecideKey(c.key, c.alt);
    EXPECT_EQ(d.consume, c.consume) << c.key;
    EXPECT_EQ(d.functionKey, c.functionKey) << c.key;
  }
}
