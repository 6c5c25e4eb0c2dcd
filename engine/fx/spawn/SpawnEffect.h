#pragma once
// The one entry point through which game code starts effects: an effect reference from
// object or animation data picks a particle emitter effect, a screen flash, rumble, a timed
// wind, an FX instance, or an operation on running effects (stop, kill, a mesh-part bit).
// A returned effect lives on; null means nothing does (operations, refusals, no-op kinds).
//
//   const auto& hit = *reinterpret_cast<const zyn::EffectReference*>(eventWords);
//   zyn::EffectInstance* e = zyn::SpawnEffect(arrow, arrow->objectData, nullptr, hit, false, &params, 0, 0);
//   zyn::UpdateEffects();   // once per frame before the first emitter pass

#include <cstdint>

namespace zyn {

class Instance;
struct ObjectData;
struct EffectSetRecord;
struct EffectReference;
struct EffectSpawnParams;
struct EffectInstance;
struct FragmentEffectContext;

/// Category bit of every effect started through SpawnEffectWithValue.
inline constexpr uint16_t kSpawnedWithValueCategory = 0x8000;

/// Starts or does what the reference asks on the instance, with the object's default set or
/// the given one; a returned effect carries the has-value byte and, when it is set, the value.
EffectInstance* SpawnEffect(Instance* instance, const ObjectData* object, const EffectSetRecord* set,
                            const EffectReference& reference, bool restricted, const EffectSpawnParams* params,
                            uint8_t hasValue, uint32_t value);
/// SpawnEffect with the instance's object, a caller value and an override (255: none); the
/// effect made joins category bit 15.
EffectInstance* SpawnEffectWithValue(Instance* instance, const EffectSetRecord* set, const EffectReference& reference,
                                     uint32_t callerValue, bool restricted, uint8_t overrideValue, uint8_t hasValue,
                                     uint32_t value);

/// A fragment command's effect spawn (kind 1): the body holds an effect reference, spawned on
/// the instance with the command's object data, at the context's position when it has one;
/// a body shorter than a reference spawns nothing.
EffectInstance* SpawnFragmentEffect(const uint32_t* body, uint32_t bodyBytes, const FragmentEffectContext& context,
                                    Instance& instance, const ObjectData* object);

}  // namespace zyn
