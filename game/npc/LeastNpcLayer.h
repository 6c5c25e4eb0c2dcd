#pragma once
// The NPC layer until NPC behaviour is built: it steps nothing; an NPC's mover area is the
// area under its component's mover.

#include "game/npc/NpcLayer.h"

namespace zyn {

class LeastNpcLayer final : public NpcLayer {
 public:
  void MarkPhase(const char*, int32_t) override {}
  void LocomotionStep(float) override {}
  void CorpseSenseStep() override {}
  void ResetCounters() override {}
  void Reset() override {}
  bool IsCorpseSenseTableFilled() const override { return false; }
  void ClearCorpseSenseTable() override {}
  bool GetMoverArea(const Instance& npc, bfx::AreaHandle* out) override;
};

}  // namespace zyn
