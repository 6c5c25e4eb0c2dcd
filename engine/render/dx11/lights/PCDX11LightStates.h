#pragma once
// One level of the light manager's stack of per-scene light states: the draw records of the
// lights the scene's drawables are lit by, the extra lights, the mask that shadow casters
// are added under, the lights whose shadows this level draws, and the shadow-caster lists a
// nested scene set aside when it began (given back when it ends). Runtime records only.
//
//   manager.SetCurrentLights(lights, n, extra, m, mask);   // the scene's current lights
//   manager.AddShadowCaster(drawable, 0x3);                 // into their shadow lists
//   manager.PushLightState(false);                           // a child scene starts empty lists
//   manager.PopLightState(false);                            // ...and gives the lists back

#include <cstdint>

#include "engine/render/dx11/lights/PCDX11LightRecords.h"

namespace zyn {

class PCDX11RenderLight;

inline constexpr uint32_t kLightStateSlots = 16;
/// Lights one level holds in each of its lists; what does not fit is not lit by the level.
inline constexpr uint32_t kMaxLightsPerState = 64;
/// The caster mask of a fresh level: every cascade.
inline constexpr uint32_t kAllCasterBits = 0xFFFFFFFFu;

struct PCDX11LightState {
  /// The current lights' draw records, null-terminated.
  LightDrawRecord* lights[kMaxLightsPerState + 1] = {};
  uint32_t lightCount = 0;
  PCDX11RenderLight* extra[kMaxLightsPerState] = {};
  uint32_t extraCount = 0;
  uint32_t casterMask = kAllCasterBits;
  /// Lights drawn this frame whose shadows are drawn (directional or locally casting).
  LightDrawRecord* shadowing[kMaxLightsPerState] = {};
  uint32_t shadowingCount = 0;
  /// The lists the lights had when this level began, given back when it ends.
  struct SavedLists {
    LightDrawRecord* record;
    ShadowCasterList casters[kLightCascades];
  };
  SavedLists saved[kMaxLightsPerState] = {};
  uint32_t savedCount = 0;
};

}  // namespace zyn
