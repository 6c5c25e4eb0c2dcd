#pragma once
// What an NPC's birth and frame ask of the subsystems that own its toss state and fire
// tests, and of the senses' clients. The NPC component calls each at its place; each
// subsystem fills its step when it lands. The least steps sense nothing: an NPC born under
// them only stands, watches its clock and dies.
//
//   GetNpcPerceptionSteps().SetUpSenses(npc, shapes, npc.npcData->senseDurationSeconds);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
}

class NpcComponent;
struct NpcSenseShapeList;

class NpcPerceptionSteps {
 public:
  virtual ~NpcPerceptionSteps() = default;
  /// The senses' clients at birth, once the senses have their owner, sight definition (kind
  /// 1, `shapes` for `durationSeconds`), filter and eye: the sighting callback.
  virtual void SetUpSenses(NpcComponent& npc, const NpcSenseShapeList* shapes, float durationSeconds) = 0;
  /// Adds the local player's instance to the senses' always-sensed list.
  virtual void SenseLocalPlayerAlways(NpcComponent& npc) = 0;
  /// Resets the toss state, installs the NPC hook of the object component and switches the
  /// shields on.
  virtual void ResetTossAndShields(NpcComponent& npc) = 0;
  /// Makes the steering record of a definition that has a steering configuration.
  virtual void CreateSteering(NpcComponent& npc) = 0;
  /// Whether the NPC stands in fire now.
  virtual bool InFireTest(NpcComponent& npc) = 0;
  /// Where the NPC's sight lines start (its eye).
  virtual zyn::Vector3 SightStartPoint(NpcComponent& npc) = 0;
  /// Refreshes and (while sensing is enabled) sweeps the senses; the first sensed hostile
  /// player or NPC that passes the taking-fire test, or null.
  virtual zyn::Instance* FindShooter(NpcComponent& npc) = 0;
  /// Whether the battle conductor exempts `shooter` from suppressing NPCs.
  virtual bool IsSuppressionExempt(zyn::Instance& shooter) = 0;
  /// Whether `suppressor` is a player whose current weapon record is missing, or empty while
  /// its other count is above 1 (such a player suppresses no longer).
  virtual bool IsSuppressorDisarmed(zyn::Instance& suppressor) = 0;
};

class LeastNpcPerceptionSteps final : public NpcPerceptionSteps {
 public:
  void SetUpSenses(NpcComponent&, const NpcSenseShapeList*, float) override {}
  void SenseLocalPlayerAlways(NpcComponent&) override {}
  void ResetTossAndShields(NpcComponent&) override {}
  void CreateSteering(NpcComponent&) override {}
  bool InFireTest(NpcComponent&) override { return false; }
  /// The instance's position.
  zyn::Vector3 SightStartPoint(NpcComponent& npc) override;
  zyn::Instance* FindShooter(NpcComponent&) override { return nullptr; }
  bool IsSuppressionExempt(zyn::Instance&) override { return false; }
  bool IsSuppressorDisarmed(zyn::Instance&) override { return false; }
};

zyn::ServiceSlot<NpcPerceptionSteps>& NpcPerceptionStepsSlot();
inline NpcPerceptionSteps& GetNpcPerceptionSteps() { return NpcPerceptionStepsSlot().Get(); }
