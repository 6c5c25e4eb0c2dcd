/*
 * Advances two times kept in the family state: a countdown that holds back a fade, and a next time
 * that is pushed on when a record's time reaches it. Without a family state neither does anything.
 */
#include "game/components/families/FamilyTiming.h"

#include <algorithm>

#include "engine/core/random/RuntimeRand.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/FamilyState.h"

namespace zyn {

namespace {

constexpr float kFadedOut = 1.0f;
constexpr uint32_t kLeastDelay = 75;
constexpr int kDelaySpread = 50;

}  // namespace

void TickFadeIn(Instance& instance) {
  FamilyState* state = FindFamilyState(&instance);
  if (state == nullptr) return;
  const float frameTime = GetShellNeighbour().FrameTime();
  state->countdown -= frameTime;
  // The countdown is not reset after running out, so it stays at 0 or below and later calls go
  // straight on to the fade.
  if (state->countdown > 0.0f) return;
  RenderNeighbour& effects = GetRenderNeighbour();
  float fade = 0.0f;
  // A fade that ended before has sent its message.
  if (!effects.FindEffectFade(instance, fade) || fade >= kFadedOut) return;
  // At a frame time of 1 a step adds 128 / 4096 = 0.03125, so a fade from 0 takes 32 steps. The
  // cap ends it at exactly 1, the value the check above uses to keep the message from being sent
  // again.
  fade = std::min(fade + frameTime * kFadeStepPerFrame / kFadeWhole, kFadedOut);
  effects.SetEffectFade(instance, fade);
  if (fade >= kFadedOut) Instance::SendMessage(&instance, kEventObjectFadeover, nullptr);
}

bool RandomizeNextTime(Instance& instance, uint32_t recordFlags, uint32_t recordTime) {
  FamilyState* state = FindFamilyState(&instance);
  if (state == nullptr || (recordFlags & kRandomTimeCharacterFlags) == 0 || recordTime < state->nextTime) return false;
  // A record time of 1000 gives a next time from 1075 to 1124.
  state->nextTime = recordTime + kLeastDelay + static_cast<uint32_t>(RuntimeRand() % kDelaySpread);
  return true;
}

}  // namespace zyn
