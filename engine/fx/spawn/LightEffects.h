#pragma once
// Light effects (kind 6): a light of an effect set's light definition that slides along a ray
// from a marker of its instance (or between two markers) to the first thing the ray meets,
// its colour and radius going from the definition's start values to its end values by how far
// along the ray it sits. A definition with no range makes a standalone light at the marker
// instead, and no effect.
//
//   zyn::EffectInstance* lamp = zyn::SpawnLightEffect(lamp, object, nullptr, 0, 0, false);
//   each effects frame its update places the light; EndEffectNow switches it off.

#include <cstdint>
#include <type_traits>

#include "engine/core/math/Vector.h"
#include "engine/fx/EffectInstance.h"

namespace zyn {

class Instance;
struct ObjectData;
struct EffectSetRecord;
struct LightDefinition;

struct LightEffect : EffectInstance {
  uint8_t mode = 0;
  int32_t range = 0;
  int16_t markerA = 0;
  int16_t markerB = 0;
  uint8_t startColour[3] = {};
  uint8_t endColour[3] = {};
  int32_t startRadius = 0;
  int32_t endRadius = 0;
  Vector3 position = {};
  /// The serial of its dynamic light, when it got one.
  uint32_t light = 0;
  bool hasLight = false;
};
static_assert(std::is_trivially_destructible_v<LightEffect>);

/// The light effect of light definition `index` of the set (or the object's); null for a
/// standalone light, without an instance or set, for an entry outside the set's resource, or
/// for a restricted spawn of a definition that does not allow it. Marker A 0 takes the
/// definition's default.
EffectInstance* SpawnLightEffect(Instance* instance, const ObjectData* object, const EffectSetRecord* set,
                                 int32_t index, int16_t markerA, bool restricted);
/// One effects frame: places the light along its ray; asks for the effect's end once the
/// light is gone.
void UpdateLightEffect(LightEffect& effect);
/// Switches the effect's light off when it is still there.
void SwitchOffLightEffect(LightEffect& effect);

/// start + (end - start) x t / span in integers; the start value for a span of 0.
int32_t LerpBySpan(int32_t start, int32_t end, int32_t t, int32_t span);

}  // namespace zyn
