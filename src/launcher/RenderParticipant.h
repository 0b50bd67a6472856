#pragma once
// Something drawn over a translucent window's background, in the window's layer, and the
// listener it tells (the window it is registered with) whenever its appearance changes. The
// two know each other, so they live in one header.
typedef struct _cairo cairo_t;

class RenderParticipant;

// Told when a render participant's appearance changes.
class IRenderListener {
 public:
  virtual ~IRenderListener() = default;
  virtual void OnParticipantChanged(RenderParticipant& participant) = 0;
};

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
