#pragma once
// A popup menu of text items, each with a command id. Tracking it runs until the user picks
// an item or dismisses the menu, and answers which.
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Window;

class PopupMenu {
 public:
  void AddItem(int id, const std::string& utf8) { items_.emplace_back(id, utf8); }

  // Opens the menu with its top-left corner at the owner's client point (x, y). Returns the
  // chosen item's id, or 0 when the menu was dismissed.
  int TrackAt(const Window& owner, int x, int y) const;
  // Opens the menu at the pointer (for the notification-area icon, whose window is hidden).
  int TrackAtPointer() const;

 private:
  int Track(const Window* owner, int x, int y) const;
  std::vector<std::pair<int, std::string>> items_;
};

}  // namespace platform
