#pragma once
// What a destructible object needs of the instance services that are not built yet (the
// instance set-up of uber-object sections, the drawable, the object component's flags, the
// saved game state's intro bits, the hierarchy, the effects component) and of the network
// (its mirrored break state). The least parts birth no shard, change nothing and fade nothing;
// the least network is offline. The instance layer and the network install the real ones.
//
//   zyn::InstanceHandle shard = zyn::DestructiblePartsSlot().Get().BirthShard(owner, descriptor, false);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class DestructibleComponent;
struct ShardDescriptor;

class DestructibleParts {
 public:
  virtual ~DestructibleParts() = default;
  /// A shard instance born from the owner's object data at the owner's transform, set up as an
  /// uber-object section from the descriptor (object flag 0x800 as given); the empty handle
  /// when none could be born.
  virtual InstanceHandle BirthShard(Instance& owner, const ShardDescriptor& descriptor, bool flag800) = 0;
  /// The owner is shown broken: its drawable's request bits 0x08 and 0x04, object flag 0x400,
  /// its intro marked changed in the saved game state.
  virtual void MarkBroken(Instance& owner) = 0;
  /// Object flag 0x40 (dead).
  virtual void MarkDead(Instance& owner) = 0;
  /// The intro id the instance was born with (0 for none).
  virtual uint32_t IntroIdOf(Instance& instance) = 0;
  /// Hangs the child on the parent in the hierarchy, and takes it off again.
  virtual void AttachToParent(Instance& child, Instance& parent) = 0;
  virtual void DetachFromParent(Instance& child) = 0;
  /// Whether the instance has an effects component; its fade value (1 fully faded).
  virtual bool HasEffects(Instance& instance) = 0;
  virtual float FadeValue(Instance& instance) = 0;
  /// Fades it out over a second and removes it at the end (mirrored).
  virtual void StartFadeOut(Instance& instance) = 0;
};

class LeastDestructibleParts final : public DestructibleParts {
 public:
  InstanceHandle BirthShard(Instance&, const ShardDescriptor&, bool) override { return InstanceHandle{0, 0}; }
  void MarkBroken(Instance&) override {}
  void MarkDead(Instance&) override {}
  uint32_t IntroIdOf(Instance&) override { return 0; }
  void AttachToParent(Instance&, Instance&) override {}
  void DetachFromParent(Instance&) override {}
  bool HasEffects(Instance&) override { return false; }
  float FadeValue(Instance&) override { return 0.0f; }
  void StartFadeOut(Instance&) override {}
};

ServiceSlot<DestructibleParts>& DestructiblePartsSlot();

/// The destructible's mirrored state ("broken" and "chain" bytes) on the network.
class DestructibleNetwork {
 public:
  virtual ~DestructibleNetwork() = default;
  /// Whether this station hosts the session.
  virtual bool IsHost() = 0;
  /// Asks for CreateNetObject once the owner has its network object.
  virtual void QueueNetObject(Instance& owner, DestructibleComponent& component) = 0;
  /// Creates and publishes the component's network object; its handle (0 when none).
  virtual uint32_t CreateNetObject(Instance& owner) = 0;
  /// Whether the handle's object is valid, mastered here and has no operation pending.
  virtual bool IsFreeMaster(uint32_t handle) = 0;
  /// The object sets its mirrored "broken" and "chain" bytes once and marks them for sending.
  virtual void RequestBreak(uint32_t handle, bool chain) = 0;
};

/// Offline: not host, no objects.
class OfflineDestructibleNetwork final : public DestructibleNetwork {
 public:
  bool IsHost() override { return false; }
  void QueueNetObject(Instance&, DestructibleComponent&) override {}
  uint32_t CreateNetObject(Instance&) override { return 0; }
  bool IsFreeMaster(uint32_t) override { return false; }
  void RequestBreak(uint32_t, bool) override {}
};

ServiceSlot<DestructibleNetwork>& DestructibleNetworkSlot();

}  // namespace zyn
