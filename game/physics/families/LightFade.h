#pragma once
// A family object's light fading in (value from 0 up to 1) or out (value from -1 up to 0). While
// the family state carries kFading, each frame moves the fade and drives the instance's dynamic
// light; a fade-out that ends runs the light-on or light-off step the object asked for.
//
//   if (state->stateFlags & zyn::LightFadeFlags::kFading) zyn::FadeDynamicLight(lamp, frameTime);

#include <cstdint>

namespace zyn {

class Instance;

/// The fade record the instance's query 76 answers a pointer to.
struct LightFade {
  float value;
  float rate;  ///< per unit of frame time
};

struct LightFadeFlags {
  /// Family state: a fade is running.
  static constexpr uint32_t kFading = 0x8000;
  /// Family state: the ended fade-out turns the light on rather than off.
  static constexpr uint32_t kLightOnAfterFade = 0x40000;
  /// Family data flags word: an ended fade-out runs a light step.
  static constexpr uint16_t kStepAfterFade = 0x20;
};

inline constexpr uint32_t kQueryLightFade = 76;
inline constexpr uint32_t kQueryLight = 65;

void FadeDynamicLight(Instance& instance, float frameTime);

}  // namespace zyn
