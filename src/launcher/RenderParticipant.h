#pragma once
// Something drawn over a translucent window's background, in the window's layer. It tells its
// listener (the window it is registered with) whenever its appearance changes.
#include "launcher/IRenderListener.h"

typedef struct _cairo cairo_t;

class RenderParticipant {
 public:
  virtual ~RenderParticipant() = default;

  // Paints the participant onto the layer (the layer's coordinates).
  virtual void RenderInto(cairo_t* cr) = 0;

  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible);
  IRenderListener* Listener() const { return listener_; }
  void SetListener(IRenderListener* listener) { listener_ = listener; }

 protected:
  // Call after every change of appearance.
  void NotifyChanged();

 private:
  IRenderListener* listener_ = nullptr;
  bool visible_ = true;
};
