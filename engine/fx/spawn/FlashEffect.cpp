/*
 * Turns an entry of an effect set's flash array into a linked effect and runs it to its end.
 * Spawning works out the envelope's ends once; updates then only advance the running time and
 * compare it with the last end. A flash held for ever skips that comparison until ReleaseHeldFlash
 * gives it an ordinary hold end.
 */
#include "engine/fx/spawn/FlashEffect.h"

#include "engine/fx/spawn/EffectClocks.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectSetEntries.h"
#include "engine/instance/Instance.h"
#include "engine/world/emitters/EffectSetRecord.h"

namespace zyn {

namespace {

constexpr float kOverlayStrengthScale = 128.0f;
constexpr float kLerpFactorScale = 4096.0f;

// Each end counts from the flash's start: attack 2, hold 3 and release 4 give 512, 1280 and 2304.
// Held for ever, the same entry gets a hold end of -1 and a release end of 512 + 1024 = 1536, as
// if the hold had no length.
void TimeFromEntry(FlashEffect& flash, const FlashEntry& entry) {
  constexpr int32_t kUnits = FlashEffect::kUnitsPerFrame;
  flash.attackEnd = entry.attackTime * kUnits;
  const bool forEver = entry.holdTime == FlashEntry::kHoldForEver;
  flash.holdEnd = forEver ? FlashEffect::kHeldForEver : flash.attackEnd + static_cast<int16_t>(entry.holdTime) * kUnits;
  flash.releaseEnd = (forEver ? flash.attackEnd : flash.holdEnd) + entry.releaseTime * kUnits;
}

}  // namespace

FlashEffect* SpawnFlashEffect(Instance* owner, const ObjectData* objectData, const EffectSetRecord* effectSet,
                              int32_t index, bool allowedOnly) {
  const EffectSetRecord* set = effectSet;
  if (set == nullptr && objectData != nullptr) set = objectData->defaultEffectSet;
  if (set == nullptr) return nullptr;
  const auto* entry =
      reinterpret_cast<const FlashEntry*>(FindEffectSetEntry(*set, set->flashes.Word(), index, sizeof(FlashEntry)));
  if (entry == nullptr) return nullptr;
  if (allowedOnly && (entry->allowFlags & FlashEntry::kAllowed) == 0) return nullptr;
  FlashEffect* flash = NewEffect<FlashEffect>();
  if (flash == nullptr) return nullptr;
  flash->update = &FlashEffect::Update;
  flash->id = static_cast<uint16_t>(static_cast<int16_t>(entry->effectId));
  AttachEffectInstance(*flash, owner);
  // A clear state of its own kind, so its end requests and the flash pass's test both work.
  flash->state = EffectInstance::kFlashEffect;
  TimeFromEntry(*flash, *entry);
  flash->colour = entry->colour;
  flash->overlayId = entry->overlayId;
  flash->screenRadius = entry->screenRadius;
  flash->quadTexture = entry->quadTexture;
  flash->additive = entry->additiveFlags & FlashEntry::kAdditive;
  flash->overlayStrength = static_cast<float>(entry->overlayStrength) / kOverlayStrengthScale;
  flash->distanceRadius = static_cast<float>(entry->distanceRadius);
  flash->lerpFactor = static_cast<float>(entry->lerpFactor) / kLerpFactorScale;
  LinkEffectInstance(*flash);
  return flash;
}

void UpdateFlashEffect(FlashEffect& flash, const EffectClocks& clocks) {
  flash.runningTime += clocks.frameTicks;
  // Comes before the held test because a flash held for ever keeps counting too.
  if (flash.runningTime > FlashEffect::kMostRunningTime) flash.runningTime /= 2;
  if (flash.holdEnd == FlashEffect::kHeldForEver) return;
  if (flash.runningTime / FlashEffect::kTicksPerUnit < flash.releaseEnd) return;
  if ((flash.state & EffectInstance::kKillRequested) == 0) RequestEffect(flash, EffectInstance::kKillRequested);
}

void FlashEffect::Update(EffectInstance& effect, const void* clocks) {
  const auto* given = static_cast<const EffectClocks*>(clocks);
  UpdateFlashEffect(static_cast<FlashEffect&>(effect), given != nullptr ? *given : GetEffectClocks());
}

void ReleaseHeldFlash(FlashEffect& flash) {
  if (flash.holdEnd != FlashEffect::kHeldForEver) return;
  // Jumps to the end of the attack so the release plays in full: an attack end of 512 sets the
  // running time to 8192. The release end already counts from there and stays as it is.
  flash.holdEnd = flash.attackEnd;
  flash.runningTime = FlashEffect::kTicksPerUnit * flash.attackEnd;
}

}  // namespace zyn
