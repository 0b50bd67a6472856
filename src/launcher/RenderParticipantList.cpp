/*
 * Keeps an ordered list of participants it does not own and links each one to a listener when it
 * is added. It turns change notices into refresh calls, and while a batch is open the refresh
 * happens once at the batch's end. Removal clears the listener even for a participant that was
 * never listed.
 */
#include "launcher/RenderParticipantList.h"

#include <algorithm>

void RenderParticipantList::Add(RenderParticipant& participant, IRenderListener& listener) {
  participant.SetListener(&listener);
  participants_.push_back(&participant);
}

void RenderParticipantList::Remove(RenderParticipant& participant) {
  participant.SetListener(nullptr);
  auto found = std::find(participants_.begin(), participants_.end(), &participant);
  if (found != participants_.end()) participants_.erase(found);
}

void RenderParticipantList::BeginBatch() {
  // Nested begins do not stack: the open batch refreshes and closes first, so one EndBatch ends
  // everything.
  if (batching_) EndBatch();
  batching_ = true;
}

void RenderParticipantList::EndBatch() {
  if (!batching_) return;
  if (refresh_) refresh_();
  batching_ = false;
}

void RenderParticipantList::ParticipantChanged() {
  if (!batching_ && refresh_) refresh_();
}

void RenderParticipantList::RenderAll(cairo_t* cr) const {
  for (RenderParticipant* participant : participants_)
    if (participant->IsVisible()) participant->RenderInto(cr);
}
