#pragma once
// What an NPC's cover check asks of the subsystems that own its cover reactions, its AI
// controller's actions and its targets' aim points. The NPC component calls each at its
// place; each subsystem fills its step when it lands. The least steps react to nothing and
// aim at an instance's position.
//
//   if (far) GetNpcCoverSteps().LeaveCoverPosition(npc);

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcComponent;

class NpcCoverSteps {
 public:
  virtual ~NpcCoverSteps() = default;
  /// The leave-cover-position reaction: the NPC strayed too far from its cover point.
  virtual void LeaveCoverPosition(NpcComponent& npc) = 0;
  /// Cancels the running script action of the NPC's AI controller.
  virtual void CancelScriptAction(NpcComponent& npc) = 0;
  /// The point others aim at on `target`.
  virtual zyn::Vector3 AimPoint(zyn::Instance& target) = 0;
};

class LeastNpcCoverSteps final : public NpcCoverSteps {
 public:
  void LeaveCoverPosition(NpcComponent&) override {}
  void CancelScriptAction(NpcComponent&) override {}
  /// The instance's position.
  zyn::Vector3 AimPoint(zyn::Instance& target) override;
};

zyn::ServiceSlot<NpcCoverSteps>& NpcCoverStepsSlot();
inline NpcCoverSteps& GetNpcCoverSteps() { return NpcCoverStepsSlot().Get(); }
