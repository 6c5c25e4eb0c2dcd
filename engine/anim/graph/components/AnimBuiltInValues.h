#pragma once
// The eight computed named values every animated instance gets, bound on the instance with
// its animated component's lookup context as their data: the getters answer by the name
// being read. What they read of the rest of the game comes through AnimBuiltInSources.
//
//   zyn::AnimLookupContext lookup{instance, 0, slot, id};
//   zyn::RegisterAnimBuiltInValues(&lookup);               // once, when the component is made
//   lookup.name = name;  zyn::VariableRef(...).GetFloat();  // the animated component's reads

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The animated component's lookup context: the owner and the name being read.
struct AnimLookupContext {
  Instance* owner;
  uint16_t name;
  uint32_t ownerSlot;  // the owner's instance words
  uint32_t ownerId;
};

/// The last damage of an instance as the built-ins read it.
struct AnimDamageView {
  int16_t primitiveGroup;
  uint16_t flags;  // bit 2: ballistic
  Vector4 direction;
  float directionAngle;
  bool hasSource;  // the damage's source instance still exists
  Vector4 sourcePosition;
  Vector4 victimPosition;
  float victimHeading;  // radians
};

/// What the built-in values read of the game; the least one answers a neutral world.
class AnimBuiltInSources {
 public:
  virtual ~AnimBuiltInSources() = default;
  /// The two current factors of the time-scale manager's combined channel.
  virtual void TimeScaleFactors(float* first, float* second) const = 0;
  /// The last damage of the instance's health component; false without one.
  virtual bool LastDamage(const Instance* instance, AnimDamageView* out) const = 0;
  /// True when the instance's animated component has a source-override instance.
  virtual bool UsesSourceOverride(const Instance* instance) const = 0;
};

/// The slot of the sources in force (LeastAnimBuiltInSources.h until the game installs its own).
ServiceSlot<AnimBuiltInSources>& AnimBuiltInSourcesSlot();

/// Names of the built-in values.
inline constexpr const char* kAnimBuiltInNames[8] = {"time_worldspeed",
                                                     "time_realplayerspeed",
                                                     "instance_damagedhprimnum",
                                                     "instance_damagedisballistic",
                                                     "instance_damageddirvector",
                                                     "instance_damageddirangle",
                                                     "instance_damagedattackervictimangle",
                                                     "instance_isusingsourceinstanceoverride"};

/// Binds the eight values on the context's owner (instance scope), with `lookup` as data.
void RegisterAnimBuiltInValues(AnimLookupContext* lookup);
/// The interned symbol id of built-in name i (interned once, kept for the whole run).
uint16_t AnimBuiltInName(uint32_t index);
/// Turns each of those bindings that still names `lookup` back into a plain float 0, so a
/// read after the lookup's component has gone calls no getter on it.
void UnbindAnimBuiltInValues(const AnimLookupContext* lookup);

}  // namespace zyn
