/*
 * Controls the manager's light groups through three blends each: intensity, range and on amount.
 * Setters only start or jump a blend, and AdvanceLightGroups moves them all on and derives the
 * `on` flag, so a timed change shows nothing until the next step. Every setter and query finds its
 * group through ControlledGroup.
 */
#include "engine/world/lights/LightGroups.h"

#include "engine/world/lights/WorldLightManager.h"

namespace zyn {

namespace {

constexpr uint32_t kFirstControlledGroup = 1;

/// The group when the manager exists and the index is one that can be controlled.
LightGroup* ControlledGroup(uint32_t group) {
  WorldLightManager* manager = GetWorldLightManager();
  // Null serves both sides: setters return without effect, and queries fall back to fully on.
  if (manager == nullptr || group < kFirstControlledGroup || group >= kLightGroupCount) return nullptr;
  return &manager->groups[group];
}

float OnValue(bool on) { return on ? 1.0f : 0.0f; }

}  // namespace

void SetGroupOn(uint32_t group, bool on, float time) {
  LightGroup* g = ControlledGroup(group);
  if (g == nullptr) return;
  // A zero time must jump, since Retarget divides by it. The flag is set here too, so IsGroupOn is
  // right before the next step.
  if (time == 0.0f) {
    g->on = on ? 1 : 0;
    g->onBlend.Jump(OnValue(on));
  } else {
    g->onBlend.Retarget(OnValue(on), time);
  }
}

void SetGroupIntensity(uint32_t group, float value, float time) {
  if (LightGroup* g = ControlledGroup(group)) g->intensityBlend.Set(value, time);
}

void SetGroupRange(uint32_t group, float value, float time) {
  if (LightGroup* g = ControlledGroup(group)) g->rangeBlend.Set(value, time);
}

void ResetGroup(uint32_t group, float time) {
  LightGroup* g = ControlledGroup(group);
  if (g == nullptr) return;
  if (time != 0.0f) {
    g->onBlend.Retarget(1.0f, time);
  } else {
    g->onBlend.Jump(1.0f);
    g->on = 1;
  }
  g->intensityBlend.Set(1.0f, time);
  g->rangeBlend.Set(1.0f, time);
}

void ResetAllGroups(float time) {
  for (uint32_t group = 0; group < kLightGroupCount; ++group) ResetGroup(group, time);
}

bool IsGroupOn(uint32_t group) {
  // Stays true during a fade to off, until a step brings the on amount to 0.
  const LightGroup* g = ControlledGroup(group);
  return g == nullptr || g->on != 0;
}

bool IsGroupFadingOff(uint32_t group) {
  const LightGroup* g = ControlledGroup(group);
  return g != nullptr && g->onBlend.IsFadingOff();
}

float GetGroupOnAmount(uint32_t group) {
  const LightGroup* g = ControlledGroup(group);
  return g != nullptr ? g->onBlend.Value() : 1.0f;
}

float GetGroupIntensityFactor(uint32_t group) {
  const LightGroup* g = ControlledGroup(group);
  return g != nullptr ? g->intensityBlend.Value() : 1.0f;
}

float GetGroupRangeFactor(uint32_t group) {
  const LightGroup* g = ControlledGroup(group);
  return g != nullptr ? g->rangeBlend.Value() : 1.0f;
}

void AdvanceLightGroups(float step) {
  WorldLightManager* manager = GetWorldLightManager();
  if (manager == nullptr) return;
  for (LightGroup& g : manager->groups) {
    g.rangeBlend.Advance(step);
    g.intensityBlend.Advance(step);
    g.onBlend.Advance(step);
    // Fading from 1 to 0 over two seconds with steps of 0.5, the amount is 0.75 after one step and
    // the flag stays 1; the fourth step reaches 0 and clears it.
    g.on = g.onBlend.Value() > 0.0f ? 1 : 0;
  }
}

}  // namespace zyn
