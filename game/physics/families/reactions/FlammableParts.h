#pragma once
// What the fire routines need of the flammable component, a gameplay component not built yet:
// its fire record, the fire's parts (start, fire points, sources, the periodic stimulus), its
// effects and script events, and its network objects. The least parts find no flammable
// component, so nothing burns until the gameplay layer installs the real ones.
//
//   zyn::FireRecord* fire = zyn::FlammablePartsSlot().Get().Record(barrel);

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The state record of a flammable component: where its fire stands, what it burns and what
/// it has made.
struct FireRecord {
  /// Bits of `flags`.
  static constexpr uint8_t kIgnitionPointValid = 0x1;
  static constexpr uint8_t kMayNotStart = 0x2;
  static constexpr uint8_t kStateMachineBit = 0x4;
  /// Effects played by the transitions that start, burn out and put out the fire.
  static constexpr int kStartEffect = 0;
  static constexpr int kBurntOutEffect = 1;
  static constexpr int kPutOutEffect = 2;

  int32_t fireState = 0;
  uint8_t flags = 0;
  float fuel = 0.0f;
  float initialFuel = 0.0f;
  float intensity = 0.0f;
  float initialIntensity = 0.0f;
  float burnTime = 0.0f;
  float burnTimeTotal = 0.0f;
  float heat = 0.0f;
  uint32_t stimulusTime = 0;
  Vector3 ignitionPoint = {};
  /// How far the fire spreads to neighbours, and the value it hands them.
  float spreadDistance = 0.0f;
  float fireValue = 0.0f;
  std::vector<void*> fireSources;
  uint32_t effects[3] = {};
};

class FlammableParts {
 public:
  virtual ~FlammableParts() = default;
  /// The instance's fire record; null without a flammable component.
  virtual FireRecord* Record(Instance& instance) = 0;
  /// Starts the component's fire, at `point` or (null) without one.
  virtual void StartFire(Instance& instance, const Vector3* point) = 0;
  /// Creates the objects of the settings' fire points (nothing when the settings have none).
  virtual void CreateFirePoints(Instance& instance) = 0;
  /// Releases the fire-point objects, if made.
  virtual void ReleaseFirePoints(Instance& instance) = 0;
  /// Emits the periodic fire stimulus at once when the settings ask for it.
  virtual void EmitImmediateStimulus(Instance& instance) = 0;
  /// Resets (argument 1) or destroys one fire source.
  virtual void ResetFireSource(void* source) = 0;
  virtual void DestroyFireSource(void* source) = 0;
  /// The segment carrying the settings' effect key among the instance's kind-8 primitives.
  virtual bool FindEffectKeySegment(Instance& instance, int16_t* segment) = 0;
  /// Creates an effect on the instance (effect record flag 0x80, the given segment field).
  virtual void PlayEffect(Instance& instance, uint32_t effectId, int16_t segmentField) = 0;
  /// Raises the fire transition's script event on the instance's script object, if any.
  virtual void RaiseTransitionScriptEvent(Instance& instance, int32_t transition) = 0;
  /// True when the component has a network object.
  virtual bool HasNetworkObject(Instance& instance) = 0;
  /// True when the hierarchy parent's network object is a player this station masters with
  /// nothing pending; then true when the component's own network object is.
  virtual bool ParentIsSettledMasterPlayer(Instance& instance) = 0;
  virtual bool OwnIsSettledMaster(Instance& instance) = 0;
};

class LeastFlammableParts final : public FlammableParts {
 public:
  FireRecord* Record(Instance&) override { return nullptr; }
  void StartFire(Instance&, const Vector3*) override {}
  void CreateFirePoints(Instance&) override {}
  void ReleaseFirePoints(Instance&) override {}
  void EmitImmediateStimulus(Instance&) override {}
  void ResetFireSource(void*) override {}
  void DestroyFireSource(void*) override {}
  bool FindEffectKeySegment(Instance&, int16_t*) override { return false; }
  void PlayEffect(Instance&, uint32_t, int16_t) override {}
  void RaiseTransitionScriptEvent(Instance&, int32_t) override {}
  bool HasNetworkObject(Instance&) override { return false; }
  bool ParentIsSettledMasterPlayer(Instance&) override { return false; }
  bool OwnIsSettledMaster(Instance&) override { return false; }
};

ServiceSlot<FlammableParts>& FlammablePartsSlot();

}  // namespace zyn
