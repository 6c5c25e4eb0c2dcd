/*
 * Moves a light's fade on by one frame and passes the result to the instance's dynamic light. The
 * sign of the fade value carries the direction: negative values run to 0 for a fade-out, others
 * run to 1. Reaching either end clears the fading flag in the family state, and a finished
 * fade-out may also have the game parts switch the light.
 */
#include "game/physics/families/LightFade.h"

#include <cmath>
#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/world/lights/DynamicLights.h"
#include "game/physics/FamilyState.h"
#include "game/physics/families/FamilyGameParts.h"

namespace zyn {

namespace {

constexpr size_t kFamilyFlagsOffset = 6;

uint16_t FamilyDataFlags(const Instance& instance) {
  if (instance.objectRecord == nullptr) return 0;
  uint16_t flags = 0;
  std::memcpy(&flags, static_cast<const uint8_t*>(instance.objectRecord) + kFamilyFlagsOffset, sizeof(flags));
  return flags;
}

void EndFadeOut(Instance& instance, FamilyState* state, LightFade* fade) {
  fade->value = 0.0f;
  if (state == nullptr) return;
  state->stateFlags &= ~LightFadeFlags::kFading;
  if ((FamilyDataFlags(instance) & LightFadeFlags::kStepAfterFade) != 0) {
    FamilyGameParts& parts = FamilyGamePartsSlot().Get();
    if ((state->stateFlags & LightFadeFlags::kLightOnAfterFade) != 0) {
      parts.LightOn(instance);
    } else {
      parts.LightOff(instance);
    }
  }
  // Cleared after the choice above has read it, so the request does not carry over to a later
  // fade-out.
  state->stateFlags &= ~LightFadeFlags::kLightOnAfterFade;
}

}  // namespace

void FadeDynamicLight(Instance& instance, float frameTime) {
  auto* fade = reinterpret_cast<LightFade*>(Instance::Query(&instance, kQueryLightFade));
  if (fade == nullptr) return;
  FamilyState* state = FindFamilyState(&instance);
  // Taken before the step, which can lose the sign: -0.1 at rate 2 over 0.1 becomes 0.1 and ends
  // the fade-out.
  const bool fadingOut = fade->value < 0.0f;
  fade->value += fade->rate * frameTime;
  if (fadingOut && fade->value >= 0.0f) {
    EndFadeOut(instance, state, fade);
  } else if (!fadingOut && fade->value >= 1.0f) {
    fade->value = 1.0f;
    if (state != nullptr) state->stateFlags &= ~LightFadeFlags::kFading;
  }
  if (Instance::Query(&instance, kQueryLight) == 0) return;
  const bool stillFading = state != nullptr && (state->stateFlags & LightFadeFlags::kFading) != 0;
  // A fade-out at -0.3 gives intensity 0.3; with no fade running the intensity is full.
  const float intensity = stillFading ? std::fabs(fade->value) : 1.0f;
  DynamicLight* light = FindInstanceDynamicLight(&instance, DynamicLight::kAnyId);
  if (light != nullptr) light->SetIntensity(intensity);
}

}  // namespace zyn
