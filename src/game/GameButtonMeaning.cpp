/*
 * Maps a title-strip button type to the words spoken for its action. The link and page-link types
 * share one name, and any other type gets an empty string.
 */
#include "game/GameButtonMeaning.h"

#include "configuration/LauncherConfig.h"

namespace game {

std::string GameButtonMeaning(int type) {
  switch (type) {
    case configuration::kButtonLink:
    case configuration::kButtonPageLink: return "Open link";
    case configuration::kButtonClose: return "Close";
    case configuration::kButtonMaximise: return "Maximize";
    case configuration::kButtonMinimise: return "Minimize";
    case configuration::kButtonHideToTray: return "Hide to tray";
    case configuration::kButtonRestore: return "Restore";
    case configuration::kButtonSettings: return "Settings";
    default: return "";
  }
}

}  // namespace game
