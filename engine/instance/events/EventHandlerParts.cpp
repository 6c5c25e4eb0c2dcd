/*
 * Supplies a do-nothing implementation of the event handler parts and the slot that hands out the
 * one in force, so event code can call through the slot before the real subsystems have installed
 * theirs.
 */
#include "engine/instance/events/EventHandlerParts.h"

namespace zyn {

namespace {

class LeastEventHandlerParts final : public EventHandlerParts {
 public:
  void ApplyEffectEvent(Instance&, const EffectEvent&) override {}
  void PlayVocalLine(Instance&, const char*) override {}
  void RunSoundAction(Instance&, uint8_t) override {}
  void StartSound(Instance&, const SoundEvent&, const Vector3*, uint32_t, bool, uint32_t, bool) override {}
  void RunTrackEvent(Instance&, uint32_t, const uint32_t*, uint32_t) override {}
  void PostAnimationEvent(void*, uint32_t, const uint32_t*, uint32_t, uint32_t, uint32_t) override {}
};

}  // namespace

ServiceSlot<EventHandlerParts>& EventHandlerPartsSlot() {
  static LeastEventHandlerParts least;
  static ServiceSlot<EventHandlerParts> slot(least);
  return slot;
}

}  // namespace zyn
