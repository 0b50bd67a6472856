#pragma once
// The game window. (Being built; for now it is the target of the game page's commands.)
#include "platform/Window.h"
#include "web/Variant.h"

class CGameDialog : public platform::Window {
 public:
  CGameDialog();
  ~CGameDialog() override;

  // Acts on a JsCallClient call of the game page (arguments last first).
  virtual void HandlePageCommand(const web::ArgumentRecord& arguments);
};
