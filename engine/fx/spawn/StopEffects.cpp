/*
 * Marks running effects for ending and takes the emitters and dynamic lights of an instance along.
 * StopEffects and KillEffects both test effects with Match and OwnedBy, then file a request;
 * ReleaseEffects drains those requests and ends effects whose anchor is lost. Emitters and lights
 * are ended directly, without waiting for the drain.
 */
#include "engine/fx/spawn/StopEffects.h"

#include "engine/fx/EffectInstance.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectRequests.h"
#include "engine/fx/spawn/EmitterEffects.h"
#include "engine/instance/Instance.h"
#include "engine/instance/events/InstanceEffectsFrame.h"
#include "engine/world/lights/DynamicLights.h"

namespace zyn {

namespace {

constexpr int32_t kAllEffects = -1;
/// The id handed on for a category match: no 12-bit id equals it.
constexpr int32_t kNoPlainId = 4096;

// Reads the asked id once and holds two forms of it: the test for effects, and handedOn for the
// emitter and light calls.
struct Match {
  int32_t id = kAllEffects;
  uint16_t categories = 0;
  int32_t handedOn = kAllEffects;

  explicit Match(int32_t asked) : id(asked), handedOn(asked) {
    // Must come before the category test: -1 cast to 16 bits is 0xFFFF, which would read as all
    // three categories and miss effects that have none.
    if (asked == kAllEffects) return;
    categories = static_cast<uint16_t>(asked) & kEffectCategoryBits;
    if (categories != 0) handedOn = kNoPlainId;
  }
  bool Of(const EffectInstance& effect) const {
    if (id == kAllEffects) return true;
    // One shared bit is enough: asking for 0x6000 matches an effect with 0x2000.
    if (categories != 0) return (effect.id & categories) != 0;
    return (effect.id & kEffectIdBits) == (static_cast<uint16_t>(id) & kEffectIdBits);
  }
};

// With staleToo false, orphaned effects are left out; a stop asks for that, a kill does not.
bool OwnedBy(const EffectInstance& effect, const Instance* instance, bool staleToo) {
  if (instance == nullptr) return staleToo || !effect.IsOrphaned();
  return effect.owner == instance && (staleToo || !effect.IsOrphaned());
}

}  // namespace

void StopEffects(Instance* instance, int32_t id) {
  const Match match(id);
  constexpr uint8_t kEnding = EffectInstance::kStopRequested | EffectInstance::kKillRequested;
  ForEachEffect([&](EffectInstance& effect) {
    if ((effect.state & kEnding) == 0 && OwnedBy(effect, instance, false) && match.Of(effect)) {
      RequestEffect(effect, EffectInstance::kStopRequested);
      CountInstanceEffect(InstanceEffectCount::kStopRequests);
    }
  });
  // A null instance reaches effects of all owners, but no emitters or lights are ended from here.
  if (instance == nullptr) return;
  EndEmittersById(*instance, true, match.handedOn);
  RemoveInstanceDynamicLights(instance, static_cast<int16_t>(match.handedOn));
  if (id == kAllEffects) ReleaseEmittersOf(instance, false);
}

void KillEffects(Instance* instance, int32_t id) {
  const Match match(id);
  ForEachEffect([&](EffectInstance& effect) {
    // Effects that are already stopping still match, so a kill can overtake an earlier stop.
    if ((effect.state & EffectInstance::kKillRequested) == 0 && OwnedBy(effect, instance, true) && match.Of(effect)) {
      RequestEffect(effect, EffectInstance::kKillRequested);
      CountInstanceEffect(InstanceEffectCount::kKillRequests);
    }
  });
  if (instance == nullptr) return;
  EndEmittersById(*instance, false, match.handedOn);
  RemoveInstanceDynamicLights(instance, static_cast<int16_t>(match.handedOn));
  if (id == kAllEffects) ReleaseEmittersOf(instance, true);
}

void ReleaseEffects(bool anchored) {
  // Requests go first, so the walk below sees the effects as the drain left them.
  DrainEffectRequests(false);
  ForEachEffect([&](EffectInstance& effect) {
    if (HasLostAnchor(effect, anchored)) EndLostEffect(effect);
  });
  ReleaseEmittersOf(nullptr, true);
}

}  // namespace zyn
