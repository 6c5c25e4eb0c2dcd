#pragma once
// What the lower layers' seams ask of an object's sound component, in one place for every
// seam that installs it: whether the object lists sounds, the component made on demand (the
// lighter births and a loaded state), a sound parameter set on every sound the component
// plays, and the fragment commands' play and stop by index.
//
//   if (zyn::ObjectHasSoundData(instance)) zyn::CreateObjectSoundComponent(instance);
//   zyn::SetObjectSoundParameter(instance, kWindSpeed, speed);   // false without a component
//
// Main thread only.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class SoundComponent;

/// True when the instance's component block lists a sound component with at least one sound.
bool ObjectHasSoundData(const Instance& instance);
/// The instance's sound component, made when missing and its object lists sounds; an
/// instance born without its component block (a piece) takes its object's first. Null when
/// the object lists none or the table is full.
SoundComponent* CreateObjectSoundComponent(Instance& instance);
/// Sets float parameter `parameter` of every live sound of the instance's sound component
/// (added to a sound's parameters when missing); false when the instance has no component.
bool SetObjectSoundParameter(Instance& instance, uint32_t parameter, float value);

/// A sound event's sound started on the instance's behalf.
struct InstanceSoundStart {
  uint32_t soundId = 0;
  int32_t segment = 0;                ///< where it sounds when no position is given
  const Vector3* position = nullptr;  ///< optional: the place instead of the segment's
  int32_t surface = 0;                ///< integer variable 0
  bool setValue = false;              ///< with it, integer variable 8 = value
  int32_t value = 0;
  bool follow = false;                ///< tracked by the instance's sound component at the segment
};
/// Starts the sound on a new owner placed and set up as asked, then lets go of it (it plays
/// on by itself, or bound to the instance's sound component, made when missing, to follow).
void StartInstanceSound(Instance& instance, const InstanceSoundStart& start);

}  // namespace zyn
