// The slide that brings an NPC standing off its mover (after an animation moved it, or after
// leaving cover) back to the mover before a walk begins.
#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcCorrectionLog.h"

namespace {

/// Within this (horizontally) the NPC stands where its mover is.
constexpr float kSlideDoneDistance = 50.0f;
/// The motion source of the slide's position writes, and its turn's rotation kind.
constexpr uint32_t kSlideSource = 4;
constexpr float kSlideTurnMode = 5.0f;

zyn::Vector3 FlatOffset(const NpcComponent& npc) {
  zyn::Vector3 d = zyn::vec::Sub(npc.locomotion.mover->GetPosition(), npc.instance->position);
  d.z = 0.0f;
  return d;
}

}  // namespace

bool NpcComponent::PreMoveSlide(float dt, bool first) {
  if (locomotion.mover == nullptr || instance == nullptr || npcData == nullptr) return true;
  zyn::Vector3 d = FlatOffset(*this);
  bool done = d.LengthSquared() < kSlideDoneDistance * kSlideDoneDistance;
  if (!done && first) {
    WarpMover(nullptr);
    d = FlatOffset(*this);
    done = d.LengthSquared() < kSlideDoneDistance * kSlideDoneDistance;
  }
  if (!done) {
    const float step = npcData->slideSpeed * dt;
    const float reach = step + kSlideDoneDistance;
    zyn::Vector3 to = locomotion.mover->GetPosition();
    if (reach * reach >= d.LengthSquared()) {
      done = true;
    } else {
      if (first) slideCommandDue = true;
      if (slideCommandDue) {
        NpcCommandData slide;
        slide.value = kSlideCommandId;
        const NpcRequestSlot ticket = IssueCommand(kRequestIdCommand, slide);
        const int32_t status = ticket.link != nullptr ? ticket.link->status : ticket.status;
        if (status == NpcRequestSlot::kRunning) slideCommandDue = false;
      }
      TurnTo(to, 0.0f, 0.0f, 0.0f, kSlideTurnMode);
      to = zyn::vec::Add(instance->position, zyn::vec::Scale(d, step / std::sqrt(d.LengthSquared())));
    }
    locomotion.corrections.WritePosition(*this, kSlideSource, to, "Pre-Move Slide");
  }
  if (done && !slideCommandDue) {
    AbortCommands(kSlideCommandId);
    slideCommandDue = true;
  }
  return done;
}
