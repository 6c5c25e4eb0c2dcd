/*
 * Replaces the player family's registered update and late update with wrappers that run the
 * original routine inside a nested frame step and book its time to the player. The originals are
 * kept in two globals, which must be filled before a wrapper runs.
 */
#include "game/shell/timing/PlayerStepTiming.h"

#include "engine/instance/objects/ObjectRegistry.h"
#include "game/player/PlayerFamily.h"
#include "game/shell/timing/FrameStepTimes.h"

namespace zyn {
namespace {

// The family's own routines, run inside the timing.
ObjectFamilyHandlers::Callback g_playerUpdate = nullptr;
ObjectFamilyHandlers::Callback g_playerLateUpdate = nullptr;

void TimedPlayerUpdate(Instance* instance, void* frameTiming) {
  BeginNestedFrameStep();
  g_playerUpdate(instance, frameTiming);
  EndNestedFrameStep(FrameStep::kPlayer);
}

void TimedPlayerLateUpdate(Instance* instance, void* frameTiming) {
  BeginNestedFrameStep();
  g_playerLateUpdate(instance, frameTiming);
  EndNestedFrameStep(FrameStep::kPlayer);
}

}  // namespace

void TimePlayerFamilySteps() {
  const ObjectFamilyHandlers* current = FindObjectFamily(kPlayerFamily);
  // Without this return a second call would store TimedPlayerUpdate as its own target, and the
  // wrapper would call itself without end.
  if (current == nullptr || current->update == &TimedPlayerUpdate) return;  // wrapped once
  ObjectFamilyHandlers handlers = *current;
  g_playerUpdate = handlers.update;
  g_playerLateUpdate = handlers.lateUpdate;
  if (g_playerUpdate != nullptr) handlers.update = &TimedPlayerUpdate;
  if (g_playerLateUpdate != nullptr) handlers.lateUpdate = &TimedPlayerLateUpdate;
  RegisterObjectFamily(kPlayerFamily, handlers);
}

}  // namespace zyn
