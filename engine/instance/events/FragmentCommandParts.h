#pragma once
// What fragment commands ask of subsystems above the instance layer (the sound and effect
// events go to the event handlers): effect spawns, the instance's own command list (its effects component's), its
// drawable's render scale, named variables, lights, sounds and global sound parameters.
// Until their owners install theirs, nothing runs and an instance has no list.
//
//   zyn::ScopedService<zyn::FragmentCommandParts> use(zyn::FragmentCommandPartsSlot(), fake);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/events/FragmentCommands.h"

namespace zyn {

class Instance;
struct ObjectData;

/// A named variable an instance action sets.
struct FragmentVariable {
  const char* name;
  uint32_t scope;  ///< 0, 1, 3 scoped; 2 the instance's own; others none
  uint32_t kind;   ///< 0 truth, 1 integer, 2 float, 3 vector
  const uint32_t* values;  ///< the action's words +16, +20, +24
};

class FragmentCommandParts {
 public:
  virtual ~FragmentCommandParts() = default;
  /// The instance's own command list (its effects component's); empty without one.
  virtual FragmentCommandList InstanceList(Instance& instance) = 0;
  /// Kind 1: spawns the effect of the body (`bodyBytes` long) with the context.
  virtual void SpawnEffect(const uint32_t* body, uint32_t bodyBytes, const FragmentEffectContext& context,
                           Instance& instance, const ObjectData* data, uint32_t model) = 0;
  /// The drawable's render model scale; the object's scale value.
  virtual void SetRenderScale(Instance& instance, float scale) = 0;
  virtual float ObjectScale(Instance& instance) = 0;
  /// Sets a named variable.
  virtual void SetVariable(Instance& instance, const FragmentVariable& variable) = 0;
  /// Drives a light by the action's words.
  virtual void ControlLight(const uint8_t* action) = 0;
  /// Plays a sound of the instance at a bone, or stops it with an argument.
  virtual void PlaySound(Instance& instance, int32_t sound, uint32_t bone, bool remap) = 0;
  virtual void StopSound(Instance& instance, int32_t sound, int32_t argument) = 0;
  /// Sets a global sound parameter over seconds; marks one active ramping to a target.
  virtual void SetSoundParameter(uint32_t parameter, float value, float seconds) = 0;
  virtual void RampSoundParameter(uint32_t parameter, float target, float seconds) = 0;
  /// The surface the instance's collide component stands on now (0 without one).
  virtual uint32_t CurrentSurface(Instance& instance) = 0;
  /// Calls the named function of the instance's script.
  virtual void CallScriptFunction(Instance& instance, const char* name) = 0;
  /// Runs the command of the instance's script type record.
  virtual void RunTypeRecordCommand(Instance& instance, const uint8_t* command) = 0;
};

/// The parts in force.
ServiceSlot<FragmentCommandParts>& FragmentCommandPartsSlot();

}  // namespace zyn
