#pragma once
// The NPC layer until NPC behaviour is built: it steps nothing but the stage-motion booking of
// the animation and multibody phases; an NPC's mover area is the area under its component's
// mover.

#include "game/npc/NpcLayer.h"

namespace zyn {

class LeastNpcLayer final : public NpcLayer {
 public:
  /// The animation phase (0) and the multibody write-back (16) book the NPCs' motion as their
  /// motion sources; other phases do nothing.
  void MarkPhase(const char* name, int32_t phase) override;
  void LocomotionStep(float) override {}
  void CorpseSenseStep() override {}
  void ResetCounters() override {}
  void Reset() override {}
  bool IsCorpseSenseTableFilled() const override { return false; }
  void ClearCorpseSenseTable() override {}
  bool GetMoverArea(const Instance& npc, bfx::AreaHandle* out) override;
};

}  // namespace zyn
