#pragma once
// What the animation and cinematic event handlers ask of the camera, view-effect, screen-fade,
// rumble, cinematic, sound and animation-event subsystems, which sit above the instance layer.
// The handlers decode the records (durations, percentages, angles, frames, targets); these
// parts carry out what they decoded. Until their owners install theirs, nothing happens.
//
//   zyn::ScopedService<zyn::EventHandlerParts> use(zyn::EventHandlerPartsSlot(), fake);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct ObjectData;

/// An effect event as decoded from its record (kind 3 of the fragment commands).
struct EffectEvent {
  uint8_t kind = 0;
  int8_t curve = 0;
  float seconds = 0.0f;     ///< the duration (hundredths) in seconds
  int32_t fadeFrames = 0;   ///< fades: the duration in 30 Hz frames, at least 1
  int16_t subMode = 0;      ///< the i16 at +2 (rumble's sub-mode)
  uint8_t blendByte = 0;    ///< kind 0: the byte at +2
  uint8_t blendFlags = 0;   ///< kind 0: the flag byte at +3
  uint32_t words[3] = {};   ///< the words at +4, +8, +12
  float floats[6] = {};     ///< the values the kind reads as floats (converted as the kind says)
};

/// A sound event as decoded from its record (kind 0 of the fragment commands).
struct SoundEvent {
  static constexpr uint8_t kSound = 0;
  static constexpr uint8_t kVocalLine = 1;
  static constexpr uint8_t kComponentAction = 3;
  static constexpr uint8_t kFollowSegment = 0x1;
  uint8_t kind = 0;
  uint8_t flags = 0;
  int16_t segment = 0;
  uint32_t soundId = 0;           ///< kind 0
  const char* vocalName = nullptr;  ///< kind 1: the record's own text
  uint8_t argument = 0;           ///< kind 3
};

class EventHandlerParts {
 public:
  virtual ~EventHandlerParts() = default;
  /// Carries out an effect event of kinds 0 to 19 on the instance (its view, camera, fades,
  /// rumble or the cinematic handler).
  virtual void ApplyEffectEvent(Instance& instance, const EffectEvent& event) = 0;
  /// Plays a vocal line on the instance.
  virtual void PlayVocalLine(Instance& instance, const char* name) = 0;
  /// Runs the component action with its argument on the instance's sound-action component.
  virtual void RunSoundAction(Instance& instance, uint8_t argument) = 0;
  /// Starts a sound on a new sound owner at the position (the segment's when none is given),
  /// with the surface, the value when set, attached to the instance when asked.
  virtual void StartSound(Instance& instance, const SoundEvent& event, const Vector3* position, uint32_t surface,
                          bool setValue, uint32_t value, bool remap) = 0;
  /// Runs a track event on its target (key, payload, the target's object data).
  virtual void RunTrackEvent(Instance& target, uint32_t key, const uint32_t* payload, uint32_t payloadWords) = 0;
  /// Posts a track event to a node's animation event queue.
  virtual void PostAnimationEvent(void* node, uint32_t key, const uint32_t* payload, uint32_t payloadWords,
                                  uint32_t value, uint32_t argument) = 0;
};

/// The parts in force.
ServiceSlot<EventHandlerParts>& EventHandlerPartsSlot();

}  // namespace zyn
