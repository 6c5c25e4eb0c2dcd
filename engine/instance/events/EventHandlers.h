#pragma once
// The dispatchers of the event records that animations, cinematic streams and fragment
// commands carry: effect events (camera blends, view layers, fades, rumble, the cinematic
// switch) and sound events (sounds, vocal lines, sound-component actions). Each record is
// read within the bytes it was given; fields past them read as 0.
//
//   zyn::RunEffectEvent(body, bodyBytes, *instance);
//   zyn::RunSoundEvent(body, bodyBytes, instance, &at, surface, false, 0, false);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Effect kinds whose effect the handler decodes specially.
inline constexpr uint8_t kEffectFadeIn = 9;
inline constexpr uint8_t kEffectFadeOut = 10;
inline constexpr uint8_t kEffectRumble = 17;
inline constexpr uint8_t kEffectCameraAngle = 18;
inline constexpr uint8_t kEffectCinematic = 19;
inline constexpr uint8_t kLastEffectKind = 19;

/// Runs an effect event on the instance when this station masters it.
void RunEffectEvent(const uint8_t* record, uint32_t bytes, Instance& instance);
/// Runs a sound event on the instance (a kind-3 action on an uber composite's section when
/// the record names one).
void RunSoundEvent(const uint8_t* record, uint32_t bytes, Instance* instance, const Vector3* position,
                   uint32_t surface, bool setValue, uint32_t value, bool remap);

}  // namespace zyn
