#pragma once
// The 18 light groups of the world light manager: every light names one; groups 1 to 17
// have an intensity factor, a range factor and an on amount that level logic blends over
// time. Group 0 and indexes above 17 are always fully on, and the setters ignore them.
// Without a light manager every query answers fully on.
//
//   zyn::SetGroupOn(3, false, 2.0f);        // fade group 3 off over two seconds
//   zyn::AdvanceLightGroups(step);          // each light step

#include <cstdint>

#include "engine/world/lights/LightBlend.h"

namespace zyn {

inline constexpr uint32_t kLightGroupCount = 18;

struct LightGroup {
  LightBlend intensityBlend;
  LightBlend rangeBlend;
  LightBlend onBlend;
  uint8_t on = 1;
};

void SetGroupOn(uint32_t group, bool on, float time);
void SetGroupIntensity(uint32_t group, float value, float time);
void SetGroupRange(uint32_t group, float value, float time);
/// Back to fully on, over the time or at once.
void ResetGroup(uint32_t group, float time);
void ResetAllGroups(float time);
bool IsGroupOn(uint32_t group);
bool IsGroupFadingOff(uint32_t group);
float GetGroupOnAmount(uint32_t group);
float GetGroupIntensityFactor(uint32_t group);
float GetGroupRangeFactor(uint32_t group);
/// Advances every group's blends by the step (seconds); `on` follows the on amount.
void AdvanceLightGroups(float step);

}  // namespace zyn
