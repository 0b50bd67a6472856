#pragma once
// The participants of a translucent window's layer, drawn in order over the background, and
// the batching of their change notifications: while batching, changes do not refresh the
// layer; the end of a batch refreshes it once.
#include <functional>
#include <vector>

#include "launcher/RenderParticipant.h"

class RenderParticipantList {
 public:
  explicit RenderParticipantList(std::function<void()> refresh) : refresh_(std::move(refresh)) {}

  // Sets the participant's listener and appends it (not owned).
  void Add(RenderParticipant& participant, IRenderListener& listener);
  // Clears the participant's listener and removes its first entry, if it has one.
  void Remove(RenderParticipant& participant);

  // A batch already running is ended (one refresh) before the new one starts.
  void BeginBatch();
  // Refreshes once and ends the batch; nothing without a batch.
  void EndBatch();
  bool Batching() const { return batching_; }

  // A participant changed: refresh unless batching.
  void ParticipantChanged();

  // Draws the visible participants in list order.
  void RenderAll(cairo_t* cr) const;
  const std::vector<RenderParticipant*>& Participants() const { return participants_; }

 private:
  std::function<void()> refresh_;
  std::vector<RenderParticipant*> participants_;
  bool batching_ = false;
};
