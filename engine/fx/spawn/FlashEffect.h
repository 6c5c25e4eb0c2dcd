#pragma once
// A screen flash (effect kind 5): an entry of an effect set's flash array timed into an
// attack, a hold (or a hold for ever) and a release, all in 1/256 of a frame, while its
// running time counts frame ticks; it asks for its end once the release has passed. The
// flash pass reads its colour, overlay, falloff and quad fields.
//
//   zyn::FlashEffect* flash = zyn::SpawnFlashEffect(arrow, arrow->objectData, nullptr, 0, false);
//   zyn::EndEffectGracefully(*flash);   // a flash held for ever starts its release now

#include <cstdint>
#include <type_traits>

#include "engine/fx/EffectInstance.h"
#include "engine/world/emitters/FlashEntry.h"

namespace zyn {

class Instance;
struct ObjectData;
struct EffectSetRecord;
struct EffectClocks;

struct FlashEffect : EffectInstance {
  /// `holdEnd` of a flash held until it is told to end.
  static constexpr int32_t kHeldForEver = -1;
  /// Time units of the envelope in a frame; running time counts 16 ticks per unit.
  static constexpr int32_t kUnitsPerFrame = 256;
  static constexpr int32_t kTicksPerUnit = 16;
  /// Running time past which it is halved, so it never overflows.
  static constexpr int32_t kMostRunningTime = 1 << 30;

  int32_t attackEnd = 0;
  int32_t holdEnd = 0;
  int32_t releaseEnd = 0;
  int32_t runningTime = 0;
  uint32_t colour = 0;
  uint32_t overlayId = 0;
  float overlayStrength = 0.0f;
  float distanceRadius = 0.0f;
  float lerpFactor = 0.0f;
  float screenRadius = 0.0f;
  float occlusionFade = 0.0f;
  uint32_t quadTexture = 0;
  uint32_t additive = 0;

  /// One effects frame: runs on by the frame ticks and asks for its end after the release.
  static void Update(EffectInstance& effect, const void* clocks);
};
static_assert(std::is_trivially_destructible_v<FlashEffect>);

/// Makes and links the flash of entry `index` of the set (or the object's default set); null
/// without a set, for an entry outside the set's resource, for an entry not allowed when only
/// allowed ones are asked for, or when no block could be had.
FlashEffect* SpawnFlashEffect(Instance* owner, const ObjectData* objectData, const EffectSetRecord* effectSet,
                              int32_t index, bool allowedOnly);

/// The frame's update of a flash with the given clocks.
void UpdateFlashEffect(FlashEffect& flash, const EffectClocks& clocks);
/// A flash held for ever starts its release now.
void ReleaseHeldFlash(FlashEffect& flash);

}  // namespace zyn
