/*
 * Keeps a participant's visibility and tells its listener, if it has one, only when the value
 * really changes.
 */
#include "launcher/RenderParticipant.h"

void RenderParticipant::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  NotifyChanged();
}

void RenderParticipant::NotifyChanged() {
  if (listener_ != nullptr) listener_->OnParticipantChanged(*this);
}
