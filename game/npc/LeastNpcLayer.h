#pragma once
// The NPC layer until NPC behaviour is built: it does nothing, and no NPC has a mover.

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
  bool GetMoverArea(const Instance&, bfx::AreaHandle*) override { return false; }
};

}  // namespace zyn
