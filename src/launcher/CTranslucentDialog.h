#pragma once
// The image-shaped window: its whole appearance is its background image (and any render
// participants) with the image's own per-pixel alpha. Where the screen is not composited a
// shape mask keeps the image's outline; fully transparent pixels are click-through. A
// companion window (CStandardDialog) lies exactly over it and carries the controls.
#include <memory>

#include "controls/ShapeRegions.h"
#include "launcher/RenderParticipant.h"
#include "launcher/RenderParticipantList.h"
#include "package/Image.h"
#include "platform/CairoPtr.h"
#include "platform/Window.h"

class CStandardDialog;

class CTranslucentDialog : public platform::Window, public IRenderListener {
 public:
  // Takes the image over; its size is the window's size.
  CTranslucentDialog(int templateId, std::unique_ptr<package::Image> image, platform::Window* parent);
  ~CTranslucentDialog() override;

  // Makes the pair (companion first), shows it and runs it modally; the result is the
  // ending's (IDCANCEL when the window is closed). Both windows are gone afterwards.
  int DoModal();
  // Only makes the pair, hidden: centring, the companion, the first layer.
  bool CreatePair();
  // Shows both windows.
  void ShowPair();

  // Renders the layer anew (background, then visible participants) and shows it.
  void RefreshLayer();
  void SetDraggable(bool draggable) { draggable_ = draggable; }
  void SetCentred(bool centred) { centred_ = centred; }
  // Where the window goes when it is not centred.
  void SetCreatePosition(int x, int y) { createPosition_ = {x, y}; }

  void AddParticipant(RenderParticipant& participant) { participants_.Add(participant, *this); }
  void RemoveParticipant(RenderParticipant& participant) { participants_.Remove(participant); }
  void BeginBatch() { participants_.BeginBatch(); }
  void EndBatch() { participants_.EndBatch(); }
  void OnParticipantChanged(RenderParticipant& participant) override;

  CStandardDialog* Companion() const { return companion_.get(); }
  const package::Image* Background() const { return image_.get(); }
  int TemplateId() const { return templateId_; }
  // The visible pixels of the layer: the window's outline and where it takes input.
  const controls::Region& LayerRegion() const { return layerRegion_; }

 protected:
  // A new companion (its window not made yet) whose owner is this window, or null for none.
  virtual std::unique_ptr<CStandardDialog> CreateCompanion() = 0;
  // Registers render participants before the first render; may do nothing.
  virtual void PrepareParticipants() = 0;
  virtual bool OnInitDialog();

  void OnPaint(cairo_t* cr, int width, int height) override;
  bool OnButtonPress(const platform::MouseEvent& event) override;
  void OnMoved(int x, int y) override;
  void OnResized(int width, int height) override;
  void OnWindowStateChanged() override;

 private:
  using Surface = platform::CairoSurfacePtr;

  int templateId_;
  std::unique_ptr<package::Image> image_;
  bool draggable_ = true;
  bool centred_ = true;
  bool created_ = false;
  platform::Point createPosition_;
  std::unique_ptr<CStandardDialog> companion_;
  RenderParticipantList participants_;
  Surface layer_;     // the rendered layer, premultiplied ARGB
  Surface shown_;     // what is painted: the layer, or its opaque form behind a shape mask
  controls::Region layerRegion_;
};
