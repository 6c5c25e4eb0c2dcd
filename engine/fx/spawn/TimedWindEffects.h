#pragma once
// Timed wind effects (kind 11): a wind source of an effect set blowing at an instance for a
// number of effect frames, or until stopped.
//
//   zyn::SpawnWindEffect(windmill, object, nullptr, 0, 2.0f);   // 60 effect updates

#include <cstdint>

namespace zyn {

class Instance;
struct ObjectData;
struct EffectSetRecord;
struct EffectInstance;
struct TimedWindEffect;

/// Frames per second of the effect countdown.
inline constexpr float kEffectFramesPerSecond = 30.0f;

/// The wind effect of source `index` of the set (or the object's) at the instance for
/// `seconds` (negative: until stopped); null without a set, for an index beyond the set's
/// sources, a source without nodes, or a source or nodes outside the set's resource.
EffectInstance* SpawnWindEffect(Instance* instance, const ObjectData* object, const EffectSetRecord* set,
                                int32_t index, float seconds);

/// Takes the effect's wind source out of the wind system (nothing when already gone).
void RemoveEffectWind(TimedWindEffect& wind);

}  // namespace zyn
