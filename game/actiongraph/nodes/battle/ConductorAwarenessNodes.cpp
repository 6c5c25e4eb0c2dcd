// The nodes that make NPCs aware of an instance, pass a sound to the conductor's individuals
// and steer suppression.
//
//   11 AGBattleConductor_ForceNpcAwarenessOfInstanceNode
//   19 AGBattleConductor_BroadcastSoundEventNode
//   27 AGBattleConductor_SuppressionControl

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/npc/ForcedAwarenessList.h"
#include "game/npc/commands/NpcLevelOrders.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"

namespace zyn::nodes {
namespace {

/// Input 0 adds the instance (input 1) to the game-wide forced-awareness list (input 2 true)
/// or removes it; input 3 does the same on the list of every live NPC individual. Each fires.
class AGBattleConductor_ForceNpcAwarenessOfInstanceNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  AGBattleConductor_ForceNpcAwarenessOfInstanceNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 1) {
    BindSignalInput(0);
    instance_.Bind(*this, 1, Read<uint32_t>(data, 4));
    BindBoolInput(2, &add_, Flag(data, 8));
    BindSignalInput(3);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    instance_.Refresh(*this);
    if (reason != kActivateInputWritten) return;
    const Instance* instance = instance_.Get(*this);
    if (instance == nullptr) return;
    if (Written(*this, 0)) {
      ForcedAwarenessList::AddOrRemove(instance, add_ != 0);
      Signal(*this, 0);
    }
    if (Written(*this, 3)) {
      const BattleConductor& conductor = BattleConductor::Get();
      for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i)
        if (NpcComponent* npc = LiveNpcAt(conductor, i)) npc->levelOrders.forcedAwareness.AddOrRemove(instance, add_ != 0);
      Signal(*this, 0);
    }
  }

 private:
  InstanceInput instance_;
  uint8_t add_ = 0;
};

/// Input 0 passes a sound of the source (input 1) to every NPC individual: its kind (input 2),
/// hearing radius (input 3), further test (input 4) with its value (input 5) and a second
/// instance (input 6). A projectile's flight sound (kind 9) goes out only while the projectile
/// moves, and no faster than its speed allows in one frame.
class AGBattleConductor_BroadcastSoundEventNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 28;
  static constexpr int32_t kProjectileFlightKind = 9;
  /// The share of a frame's speed the projectile test allows, as level data has always had it.
  static constexpr float kFlightStepShare = 0.033f;
  static constexpr uint8_t kFurtherTest = 0x2;
  AGBattleConductor_BroadcastSoundEventNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 1) {
    BindSignalInput(0);
    source_.Bind(*this, 1, Read<uint32_t>(data, 4));
    BindIntInput(2, &kind_, Read<int32_t>(data, 8));
    BindFloatInput(3, &radius_, Read<float>(data, 12));
    BindBoolInput(4, &furtherTest_, Flag(data, 16));
    BindFloatInput(5, &furtherValue_, Read<float>(data, 20));
    second_.Bind(*this, 6, Read<uint32_t>(data, 24));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    source_.Refresh(*this);
    second_.Refresh(*this);
    if (!Fired(*this, reason, 0)) return;
    Instance* source = source_.Get(*this);
    if (source == nullptr || !FlightAllows(*source)) return;
    BattleStimulus stimulus{};
    stimulus.Init(kind_, source, radius_);
    stimulus.other = second_.GetIfSet(*this);
    stimulus.value = furtherValue_;
    if (furtherTest_ != 0) stimulus.flags = static_cast<uint8_t>(stimulus.flags | kFurtherTest);
    BattleConductor::Get().BroadcastStimulus(stimulus);
    Signal(*this, 0);
  }

 private:
  bool FlightAllows(const Instance& source) const {
    if (kind_ != kProjectileFlightKind) return true;
    const ProjectileComponent* projectile = FindProjectileComponent(&source);
    if (projectile == nullptr) return true;
    const float dx = source.position.x - source.previousPosition.x;
    const float dy = source.position.y - source.previousPosition.y;
    const float dz = source.position.z - source.previousPosition.z;
    const float movedSquared = dx * dx + dy * dy + dz * dz;
    if (movedSquared <= 0.0f) return false;
    const float speed = projectile->data != nullptr ? projectile->data->maxReleaseSpeed : 0.0f;
    const float reach = speed * FrameMultiplier(false) * kFlightStepShare;
    return reach * reach >= movedSquared;
  }

  InstanceInput source_;
  InstanceInput second_;
  int32_t kind_ = 0;
  float radius_ = 0.0f;
  uint8_t furtherTest_ = 0;
  float furtherValue_ = 0.0f;
};

/// Inputs 0 to 2 set the suppression mode 0, 1 or 2 (in that order); input 3 tells every live
/// NPC individual of the group (input 4, the node's own copy of data +0) to suppress the target
/// (input 5). Fires when any of these ran.
class AGBattleConductor_SuppressionControl final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  static constexpr uint32_t kModes = 3;
  static constexpr uint32_t kSuppress = 3;
  AGBattleConductor_SuppressionControl(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 1) {
    for (uint32_t input = 0; input <= kSuppress; ++input) BindSignalInput(input);
    BindIntInput(4, &group_, Read<int32_t>(data, 0));
    target_.Bind(*this, 5, Read<uint32_t>(data, 20));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    target_.Refresh(*this);
    if (reason != kActivateInputWritten) return;
    BattleConductor& conductor = BattleConductor::Get();
    bool ran = false;
    for (uint32_t mode = 0; mode < kModes; ++mode)
      if (Written(*this, mode)) {
        conductor.SetSuppressionMode(mode);
        ran = true;
      }
    if (Written(*this, kSuppress))
      if (const Instance* target = target_.Get(*this)) {
        for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
          NpcComponent* npc = LiveNpcAt(conductor, i);
          if (npc != nullptr && GroupMatches(group_, *npc)) SetSuppressionTarget(*npc, *target);
        }
        ran = true;
      }
    if (ran) Signal(*this, 0);
  }

 private:
  int32_t group_ = -1;
  InstanceInput target_;
};

const int32_t kConductorAwarenessNodes[] = {
    Add<AGBattleConductor_ForceNpcAwarenessOfInstanceNode>(11),
    Add<AGBattleConductor_BroadcastSoundEventNode>(19),
    Add<AGBattleConductor_SuppressionControl>(27),
};

}  // namespace
}  // namespace zyn::nodes
