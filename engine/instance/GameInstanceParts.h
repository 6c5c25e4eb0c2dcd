#pragma once
// What the game-layer instance utilities reach in subsystems above the instance layer: the
// collide component's collision sets, the gameplay component passes, and the layered
// keyframe animation component. Until those subsystems install theirs, the least parts
// have one collision set (answer 0), no gameplay components and no animation layer data.
//
//   zyn::ScopedService<zyn::GameInstanceParts> use(zyn::GameInstancePartsSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct ObjectModel;

/// How one layer of a layered animation component starts.
struct AnimLayerSetup {
  /// Layer modes: follows the whole skeleton; plays an animation; no animation.
  static constexpr uint32_t kWholeSkeleton = 0;
  static constexpr uint32_t kAnimation = 1;
  static constexpr uint32_t kNoAnimation = 2;
  static constexpr uint16_t kNone = 0xFFFF;
  float weight = 0.0f;
  float secondWeight = 0.0f;
  bool enabled = false;
  uint32_t mode = kNoAnimation;
  uint16_t animation = kNone;
  bool started = false;
  bool operator==(const AnimLayerSetup&) const = default;
};

class GameInstanceParts {
 public:
  virtual ~GameInstanceParts() = default;
  /// The collide component selects a collision set (-1: the default); its answer.
  virtual uint16_t SelectCollisionSet(Instance& instance, int32_t set) = 0;
  /// The per-frame updates of every weapon and every dynamic-markup component, in their
  /// arrays' in-use order.
  virtual void UpdateWeapons() = 0;
  virtual void UpdateDynamicMarkups() = 0;

  /// The object's animation-layer data; null when it has none.
  virtual const void* AnimationLayerData(Instance& instance) = 0;
  /// The object's animation for a global animation slot; kNone when the slot names none.
  virtual uint16_t SlotAnimation(Instance& instance, uint32_t slot) = 0;
  /// A layered animation component for the instance; null when none could be made.
  virtual void* CreateAnimComponent(Instance& instance, uint32_t layerCount) = 0;
  virtual void GiveModel(void* component, const ObjectModel* model) = 0;
  /// Sets a layer up from the model, with the instance's layer callback and marker table.
  virtual void SetUpLayer(void* component, uint32_t layer, const AnimLayerSetup& setup) = 0;
  virtual void PlayAnim(void* component, uint32_t layer, uint32_t channel, uint16_t animation) = 0;
  /// Sets a channel's play mode; the component's answer.
  virtual int32_t SetChannelMode(void* component, uint32_t layer, uint32_t channel, uint32_t mode) = 0;
  /// An animation component made on demand with an animation set of the object and the
  /// instance's animation event callback (the instance is marked animated); null when none
  /// could be made.
  virtual void* CreateAnimComponentForSet(Instance& instance, int32_t animationSet) = 0;
  /// The animation set the instance's placement names.
  virtual int32_t DefaultAnimationSet(Instance& instance) = 0;
};

/// The parts in force.
ServiceSlot<GameInstanceParts>& GameInstancePartsSlot();

}  // namespace zyn
