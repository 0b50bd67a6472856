#pragma once
// Told when a render participant's appearance changes.

class RenderParticipant;

class IRenderListener {
 public:
  virtual ~IRenderListener() = default;
  virtual void OnParticipantChanged(RenderParticipant& participant) = 0;
};
