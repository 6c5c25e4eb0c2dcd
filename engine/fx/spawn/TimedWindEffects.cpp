/*
 * Starts a wind source from an effect set and takes it away again when its time is up.
 * SpawnWindEffect checks the loaded data, makes the effect, adds the source to the wind system and
 * sets CountDown as the update. CountDown removes the source on the last frame and requests a kill
 * for the effect.
 */
#include "engine/fx/spawn/TimedWindEffects.h"

#include <algorithm>
#include <cstdint>

#include "engine/fx/WindSystem.h"
#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/EffectSetEntries.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/WindSourceData.h"
#include "engine/world/emitters/EffectSetRecord.h"

namespace zyn {

namespace {

void CountDown(EffectInstance& effect, const void*) {
  auto& wind = static_cast<TimedWindEffect&>(effect);
  // Zero covers both an effect without a time limit and one that has already run out, so the end
  // below happens once.
  if (wind.countdown <= 0) return;
  if (--wind.countdown > 0) return;
  RemoveEffectWind(wind);
  if ((wind.state & EffectInstance::kKillRequested) == 0) RequestEffect(wind, EffectInstance::kKillRequested);
}

}  // namespace

void RemoveEffectWind(TimedWindEffect& wind) {
  if (wind.source != nullptr) GetWindSystem().RemoveSources(kEffectWindOwner, wind.source);
  // Clearing the pointer lets a second call do nothing.
  wind.source = nullptr;
}

EffectInstance* SpawnWindEffect(Instance* instance, const ObjectData* object, const EffectSetRecord* set,
                                int32_t index, float seconds) {
  // A given set wins over the object's default set.
  const EffectSetRecord* chosen = set != nullptr ? set : (object != nullptr ? object->defaultEffectSet : nullptr);
  if (instance == nullptr || chosen == nullptr || index < 0 || index >= chosen->windSourceCount) return nullptr;
  // The source and its nodes are loaded data: each must lie inside the set's resource.
  const uint8_t* entry = FindEffectSetEntry(*chosen, chosen->windSources.Word(), index, sizeof(WindSourceData));
  if (entry == nullptr) return nullptr;
  auto& source = *reinterpret_cast<WindSourceData*>(const_cast<uint8_t*>(entry));
  if (source.nodeCount == 0 || source.nodeCount > WindSourceData::kMostNodes) return nullptr;
  constexpr uint32_t kNodeAlignment = 4;
  if (source.nodes.Word() % kNodeAlignment != 0 ||
      !LiesInEffectSet(*chosen, source.nodes.Word(), uint64_t{source.nodeCount} * sizeof(WindNodeRecord)))
    return nullptr;
  auto* wind = NewEffect<TimedWindEffect>();
  // The wind system has not been touched yet, so a failed allocation leaves no source behind.
  if (wind == nullptr) return nullptr;
  wind->state = EffectInstance::kTimedWindEffect;
  wind->update = &CountDown;
  AttachEffectInstance(*wind, instance);
  AddEffectWind(&source, *instance);
  wind->source = &source;
  // Frames truncated (at most the countdown's range); a countdown of 0 never ends by itself.
  constexpr float kMostFrames = INT16_MAX;
  // 2.05 seconds give 61.5 frames and count 61; 2000 seconds would give 60000 and are held at
  // 32767, since the cast to 16 bits could not hold more. A negative time gives 0.
  wind->countdown = seconds >= 0.0f ? static_cast<int16_t>(std::min(seconds * kEffectFramesPerSecond, kMostFrames)) : 0;
  LinkEffectInstance(*wind);
  return wind;
}

}  // namespace zyn
