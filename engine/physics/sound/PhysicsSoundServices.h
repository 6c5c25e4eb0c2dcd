#pragma once
// What the physics sound events ask of the layers above: the sound layer's pair definitions,
// material thresholds and sound owners (with their float and integer parameter maps), and
// the game's clock and object-data events. The sound layer and the game install the real
// answers; the least ones make no sound (no definitions, no owners) and raise no events.
//
//   zyn::PhysicsSoundLayer& sound = zyn::GetPhysicsSoundLayer();
//   if (const zyn::SoundDefinition* d = sound.FindPairSound(a, b)) owner = sound.CreateOwner(*d);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PhysicsBody;
class SoundDefinition;

/// A reference-counted sound-owner handle; 0 is none.
using SoundOwnerHandle = uint32_t;

class PhysicsSoundLayer {
 public:
  virtual ~PhysicsSoundLayer() = default;
  /// The definition for body a's material hitting body b's (a may be null), or null.
  virtual const SoundDefinition* FindPairSound(const PhysicsBody* a, const PhysicsBody& b) = 0;
  /// The body's material thresholds; -1 when it has no sound material.
  virtual float ImpactThreshold(const PhysicsBody& body) = 0;
  virtual float SlideThreshold(const PhysicsBody& body) = 0;
  /// The sound settings' global thresholds.
  virtual float DefaultImpactThreshold() = 0;
  virtual float DefaultSlideThreshold() = 0;
  /// A new owner of the definition (one reference), or 0.
  virtual SoundOwnerHandle CreateOwner(const SoundDefinition& definition) = 0;
  /// Takes one more reference (a second holder of the owner).
  virtual void RetainOwner(SoundOwnerHandle owner) = 0;
  /// Drops one reference.
  virtual void ReleaseOwner(SoundOwnerHandle owner) = 0;
  /// False once the owner's sound has ended (its slot lets it go).
  virtual bool RefreshOwner(SoundOwnerHandle owner) = 0;
  virtual void StopOwner(SoundOwnerHandle owner, uint32_t reason) = 0;
  virtual void SetOwnerPosition(SoundOwnerHandle owner, const Vector3& position) = 0;
  /// Find-or-insert reads and writes of the owner's parameter maps.
  virtual float FloatParam(SoundOwnerHandle owner, uint32_t key) = 0;
  virtual void SetFloatParam(SoundOwnerHandle owner, uint32_t key, float value) = 0;
  virtual void SetIntParam(SoundOwnerHandle owner, uint32_t key, int32_t value) = 0;
  virtual void SetOneShot(SoundOwnerHandle owner, bool oneShot) = 0;
};

class SilentPhysicsSoundLayer final : public PhysicsSoundLayer {
 public:
  const SoundDefinition* FindPairSound(const PhysicsBody*, const PhysicsBody&) override { return nullptr; }
  float ImpactThreshold(const PhysicsBody&) override { return -1.0f; }
  float SlideThreshold(const PhysicsBody&) override { return -1.0f; }
  float DefaultImpactThreshold() override { return 0.0f; }
  float DefaultSlideThreshold() override { return 0.0f; }
  SoundOwnerHandle CreateOwner(const SoundDefinition&) override { return 0; }
  void RetainOwner(SoundOwnerHandle) override {}
  void ReleaseOwner(SoundOwnerHandle) override {}
  bool RefreshOwner(SoundOwnerHandle) override { return false; }
  void StopOwner(SoundOwnerHandle, uint32_t) override {}
  void SetOwnerPosition(SoundOwnerHandle, const Vector3&) override {}
  float FloatParam(SoundOwnerHandle, uint32_t) override { return 0.0f; }
  void SetFloatParam(SoundOwnerHandle, uint32_t, float) override {}
  void SetIntParam(SoundOwnerHandle, uint32_t, int32_t) override {}
  void SetOneShot(SoundOwnerHandle, bool) override {}
};

class PhysicsObjectEvents {
 public:
  virtual ~PhysicsObjectEvents() = default;
  /// The game clock in milliseconds.
  virtual float GameTimeMs() = 0;
  /// Fires the instance's object-data event entries of the id (1 impact, 2 slide, 3 joint).
  virtual void RaiseObjectDataEvent(Instance& instance, uint32_t eventId, const Vector3& position) = 0;
};

class NoPhysicsObjectEvents final : public PhysicsObjectEvents {
 public:
  float GameTimeMs() override { return 0.0f; }
  void RaiseObjectDataEvent(Instance&, uint32_t, const Vector3&) override {}
};

ServiceSlot<PhysicsSoundLayer>& PhysicsSoundLayerSlot();
inline PhysicsSoundLayer& GetPhysicsSoundLayer() { return PhysicsSoundLayerSlot().Get(); }
ServiceSlot<PhysicsObjectEvents>& PhysicsObjectEventsSlot();
inline PhysicsObjectEvents& GetPhysicsObjectEvents() { return PhysicsObjectEventsSlot().Get(); }

}  // namespace zyn
