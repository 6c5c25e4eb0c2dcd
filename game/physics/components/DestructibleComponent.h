#pragma once
// A destructible object: while intact it watches its triggers (an explicit break, the load on
// its rigid body, its health); when one fires it breaks into shards, each born as an instance
// at the owner's transform that flies off free or stays fixed (to the owner or the world) until
// a load or a timer breaks it off. Free shards may fade once they rest; when every shard is
// gone the owner is removed. On the network only the master copy breaks.
//
//   zyn::DestructibleComponent* d = zyn::CreateDestructibleComponent(crate, def);
//   each frame:  d->Update(frameTime);
//   d->Break(false, false);          // an action graph asks

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "game/physics/components/DestructibleDefs.h"

namespace zyn {

class Instance;
class PhysicsBody;
class PhysicsJoint;

/// A shard's life: not spawned, attached, free, retired.
enum class ShardState : uint32_t { kNotSpawned = 0, kAttached = 1, kFree = 2, kRetired = 3 };

struct DestructibleShard {
  static constexpr float kTimerStopped = -1.0f;
  InstanceHandle instance{0, 0};
  PhysicsJoint* joint = nullptr;
  ShardState state = ShardState::kNotSpawned;
  float restTimer = 0.0f;
  float breakTimer = kTimerStopped;
};

class DestructibleComponent final : public ISavableComponent {
 public:
  static constexpr uint32_t kIntact = 0;
  static constexpr uint32_t kBroken = 1;
  static constexpr uint32_t kFinished = 2;
  /// Whether the owner is in the physics world.
  static constexpr uint32_t kUntouched = 0;
  static constexpr uint32_t kLeftWorld = 1;
  static constexpr uint32_t kHeldInWorld = 2;
  /// The health of an owner without a health component.
  static constexpr int32_t kNoHealth = 666;

  DestructibleComponent(Instance* ownerInstance, const DestructibleDef* def);
  ~DestructibleComponent() override;

  /// Creates the network object on the host.
  void CreateNetObject() override;
  /// Breaks the intact object into its shards (chain: shards that are destructible break too).
  /// A networked copy that is not the free master only asks the master, unless the call comes
  /// from the mirrored state.
  void Break(bool chain, bool fromNetwork);
  /// The frame's work by state; dt in frames.
  void Update(float dt);
  /// The handle of a new shard instance (empty when none could be born).
  InstanceHandle SpawnShard(const DestructibleShardDef& shard);
  /// Lets an attached shard go and starts its dependents' timers.
  void ReleaseShard(uint32_t index);

  uint32_t ShardCount() const { return definition != nullptr ? definition->shardCount : 0; }
  const DestructibleShard& Shard(uint32_t index) const { return shards_[index]; }

  Instance* owner;
  const DestructibleDef* definition;
  uint32_t state = kIntact;
  uint32_t physicsPresence = kUntouched;

 private:
  void UpdateIntact();
  void UpdateBroken(float dt);
  void BreakShard(uint32_t index, bool chain, const Vector3& linear, const Vector3& angular, const Vector3& origin);
  void LeaveWorld();
  static void OnShardJointRemoved(void* self, PhysicsJoint* joint);

  DestructibleShard* shards_ = nullptr;
};

}  // namespace zyn
