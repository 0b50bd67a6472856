#pragma once
// The companion of a translucent window: a window lying exactly over it that carries the
// controls. Its own background is transparent and click-through; only its controls (and
// what the subclass paints) show and take input.
#include <cstdint>

#include "controls/ShapeRegions.h"
#include "platform/Window.h"

class CStandardDialog : public platform::Window {
 public:
  // colourKey (a COLORREF): pixels of that colour in the controls' images are transparent
  // and click-through as the background is.
  CStandardDialog(int templateId, std::uint32_t colourKey, platform::Window* parent);
  ~CStandardDialog() override;

  // Makes the dialog's content (OnInitDialog); the window stays hidden until shown.
  bool Create();
  // Told by the owner just before it closes this dialog.
  virtual void OnOwnerClosing() {}
  // Ends the owner's modal run (IDCANCEL, as the owner's own close does), then this dialog.
  virtual void OnOK();
  virtual void OnCancel();
  // Releases the controls and hides the window, as a dialog's window ends.
  virtual void DestroyWindow();
  bool Ended() const { return ended_; }
  int Result() const { return result_; }

  // The window this one lies over (the translucent window); it is not owned.
  void SetOwner(platform::Window* owner) { owner_ = owner; }
  platform::Window* Owner() const { return owner_; }
  std::uint32_t ColourKey() const { return colourKey_; }
  int TemplateId() const { return templateId_; }

  // Recomputes where the dialog shows and takes input: ControlRegion().
  void UpdateShape();
  const controls::Region& ShapeRegion() const { return shapeRegion_; }

 protected:
  virtual bool OnInitDialog();
  // The parts of the dialog that show and take input; the rest is see-through.
  virtual controls::Region ControlRegion() const { return {}; }
  // Paints on the cleared background (client coordinates).
  virtual void OnPaintBackground(cairo_t*) {}

  void OnPaint(cairo_t* cr, int width, int height) override;
  void OnCloseRequest() override;
  void OnMapped() override;
  void OnMoved(int x, int y) override;
  void EndDialog(int result);

 private:
  int templateId_;
  std::uint32_t colourKey_;
  platform::Window* owner_ = nullptr;
  controls::Region shapeRegion_;
  bool ended_ = false;
  int result_ = 0;
};
