/*
 * Turns the water around the player into condition results: a level from 900 to 905, a depth, a
 * current's speed or direction, or a wave height. The level handlers take a reading from the
 * condition's cache while it is current, else from a new immersion query, and pass it to
 * StateControl's integer or float comparison. The cache holds the level in its value and the
 * depth's bit pattern in its spare word, so both are written together. A reading by both depths
 * may also stamp the player, which needs the old cached level and so precedes the refill. The
 * direction test leaves the cache alone.
 */
#include "game/player/handlers/graph/WaterConditions.h"

#include <cstring>

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/world/PlayerSwimWorld.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace water_conditions {

using Cache = StateControlConditionCache;
using Cond = StateControlCondition;

constexpr int32_t kLevelDry = 900, kLevelWet = 901, kLevelFirstThreshold = 902, kLevelDeepest = 905;
constexpr uint32_t kTuningAddsWave = 762;
constexpr uint32_t kThresholdCount = 4;
constexpr int16_t kEntryProbeAnswersDeepest = 624;
constexpr float kFixedPointScale = 4096.0f;
constexpr float kCos45 = 0.70710677f;
constexpr float kNearZero = 1.0f / 16384.0f;

// Copies the bit pattern, so a depth such as 1.5 survives in the cache's integer spare word; a
// numeric cast would cut it to 1.
uint32_t FloatBits(float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
float BitsFloat(uint32_t bits) {
  float f = 0.0f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

/// What one check measures of her water.
struct WaterReading {
  // The defaults are also the answer when there is no player or no owner: level 900 and depth 0.
  int32_t level = kLevelDry;
  float depth = 0.0f;  ///< the depth the float comparison reads
};

/// Depth B with the wave height at her added when her tuning asks for it.
float DepthWithWave(Player& player, Instance& owner, float depthB) {
  PlayerSwimWorld& water = GetPlayerSwimWorld();
  Instance* volume = water.WaterVolumeOf(owner);
  // The depth comes back unchanged without a volume, with a zero tuning byte, or when the surface
  // sample fails; waveHeight is read only after SurfaceAt succeeds.
  if (volume == nullptr || player.data.U8(kTuningAddsWave) == 0) return depthB;
  WaterSurfaceSample sample;
  return water.SurfaceAt(*volume, owner.position, &sample) ? depthB + sample.waveHeight : depthB;
}

void ReadThresholds(const Player& player, int16_t out[kThresholdCount]) {
  for (uint32_t i = 0; i < kThresholdCount; ++i)
    out[i] = activity::TuningI16(player, PlayerRecordField::kWaterLevelDepths + 2 * i);
}

/// Entries 324-331's reading; `both` picks the level by both depths.
WaterReading Measure(StateControl* ctx, bool both) {
  WaterReading r;
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return r;
  const PlayerImmersion immersion = GetPlayerSwimWorld().Immersion(*ctx->owner);
  r.level = PlayerWaterLevel(*player, *ctx->owner, immersion, both);
  // By both depths this is the smaller one, so A 40 and B 60 give 40; otherwise it is depth B, 60.
  // The wave is left out here although the level above may include it.
  r.depth = !both || immersion.depthB <= immersion.depthA ? immersion.depthB : immersion.depthA;
  return r;
}

/// The check's reading, from the cache when it is current; a new reading by both depths
/// stamps her level-change time when its level differs from the one cached before.
WaterReading Reading(StateControl* ctx, Cache* cache, bool both) {
  if (StateControl::CacheValid(ctx, cache)) return {static_cast<int32_t>(cache->value), BitsFloat(cache->spare)};
  const WaterReading r = Measure(ctx, both);
  // Must run before FillCache, while cache->value still holds the earlier level. Readings by depth
  // B alone do not stamp.
  if (both && static_cast<uint32_t>(r.level) != cache->value) {
    if (Player* player = activity::PlayerOf(ctx)) player->conditionStamp = activity::NowMs();
  }
  StateControl::FillCache(ctx, cache, static_cast<uint32_t>(r.level));
  cache->spare = FloatBits(r.depth);
  return r;
}

// Entries 324 and 328 fall through to the equal comparison; 327 and 331 return from their handlers
// before asking for a mode.
int32_t LevelModeOf(int16_t entry) {
  switch (entry) {
    case 325: case 329: return StateControl::kCompareAtMost;
    case 326: case 330: return StateControl::kCompareAtLeast;
    default: return StateControl::kCompareEqual;
  }
}

bool NearZero(const Vector3& v) {
  return v.x > -kNearZero && v.x < kNearZero && v.y > -kNearZero && v.y < kNearZero && v.z > -kNearZero &&
         v.z < kNearZero;
}

/// Entries 334-338's value: the current's speed or the wave height at her; 0 out of water.
float CurrentOrWave(StateControl* ctx, bool wave) {
  // Out of water the 0 still goes to the comparison, so an at-most condition can hold there,
  // unlike the direction test, which returns false.
  if (ctx->owner == nullptr) return 0.0f;
  PlayerSwimWorld& water = GetPlayerSwimWorld();
  Instance* volume = water.WaterVolumeOf(*ctx->owner);
  if (volume == nullptr) return 0.0f;
  if (!wave) return water.CurrentAt(*volume, ctx->owner->position).Length();
  WaterSurfaceSample sample;
  return water.SurfaceAt(*volume, ctx->owner->position, &sample) ? sample.waveHeight : 0.0f;
}

}  // namespace water_conditions

namespace wc = water_conditions;

// Scans from the last threshold down, so the first one reached is the highest; this relies on
// rising order. With 20, 60, 110, 150 a depth of 120 gives 904. A depth of 160 gives 905, but 904
// when depthA is 130, because the last step is skipped.
int32_t WaterLevelOf(float d, const int16_t thresholds[4], const float* depthA) {
  const bool deepEnough = depthA == nullptr || *depthA >= thresholds[wc::kThresholdCount - 1];
  for (int32_t i = wc::kThresholdCount - 1; i >= 0; --i) {
    if (i == static_cast<int32_t>(wc::kThresholdCount) - 1 && !deepEnough) continue;
    if (d >= thresholds[i]) return wc::kLevelFirstThreshold + i;
  }
  // Reached only below the first threshold: with thresholds above 0, any positive depth is wet and
  // 0 or less is dry.
  return d > 0.0f ? wc::kLevelWet : wc::kLevelDry;
}

int32_t PlayerWaterLevel(Player& player, Instance& owner, const PlayerImmersion& immersion, bool bothDepths) {
  const float d = wc::DepthWithWave(player, owner, immersion.depthB);
  int16_t thresholds[wc::kThresholdCount];
  wc::ReadThresholds(player, thresholds);
  if (!bothDepths) return WaterLevelOf(d, thresholds, nullptr);
  // The held-dry flag counts only for both depths, so the same immersion can read 900 here and a
  // deeper level by depth B. Depth A is passed on without the wave.
  if ((immersion.flags & PlayerImmersion::kForcedDry) != 0) return wc::kLevelDry;
  return WaterLevelOf(d, thresholds, &immersion.depthA);
}

bool Condition_WaterLevelByDepthB(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond) {
  const wc::WaterReading r = wc::Reading(ctx, cache, false);
  const int16_t entry = cond->HandlerEntry();
  if (entry == 327) return StateControl::CompareFloat(ctx, cache, cond, r.depth, StateControl::kCompareAtLeast);
  return StateControl::CompareInt(ctx, cache, cond, r.level, wc::LevelModeOf(entry));
}

bool Condition_WaterLevelByBothDepths(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond) {
  const wc::WaterReading r = wc::Reading(ctx, cache, true);
  const int16_t entry = cond->HandlerEntry();
  if (entry == 331) return StateControl::CompareFloat(ctx, cache, cond, r.depth, StateControl::kCompareAtLeast);
  // The property is read only once entry and operand match. The reading above has already been
  // taken, so the level-change stamp is kept up even when the probe byte answers.
  const bool probeAnswers = (entry == 328 || entry == 330) && cond->operand == wc::kLevelDeepest &&
                            activity::ReadBool(ctx, wc::kEntryProbeAnswersDeepest, false);
  // Returned as it is, without the comparison or the negate bit.
  if (probeAnswers) return ctx->work.status.entry338Byte != 0;
  return StateControl::CompareInt(ctx, cache, cond, r.level, wc::LevelModeOf(entry));
}

bool Condition_WaterCurrentDirection(StateControl* ctx, StateControlConditionCache*,
                                     const StateControlCondition* cond) {
  PlayerSwimWorld& water = GetPlayerSwimWorld();
  Instance* volume = ctx->owner != nullptr ? water.WaterVolumeOf(*ctx->owner) : nullptr;
  if (volume == nullptr) return false;
  Vector3 c = water.CurrentAt(*volume, ctx->owner->position);
  const bool still = wc::NearZero(c);
  // A still current is not normalised; its tiny components keep tests 911 to 916 below the 45
  // degree limit.
  if (!still) c = activity::NormalOrZero(c);
  const Vector3 side = activity::RightOf(*ctx->owner);
  const Vector3 forward = activity::ForwardOf(*ctx->owner);
  const Vector3 up = activity::UpOf(*ctx->owner);
  bool answer = false;
  switch (cond->Selector()) {
    case 910: answer = still; break;
    case 911: answer = Dot3(c, forward) > wc::kCos45; break;
    // With a unit current of 0.6 forward and 0.8 along the side axis only 913 holds, since 0.8
    // exceeds 0.707 and 0.6 does not.
    case 912: answer = -Dot3(c, forward) > wc::kCos45; break;
    case 913: answer = Dot3(c, side) > wc::kCos45; break;
    case 914: answer = -Dot3(c, side) > wc::kCos45; break;
    case 915: answer = Dot3(c, up) > wc::kCos45; break;
    case 916: answer = -Dot3(c, up) > wc::kCos45; break;
    default: break;
  }
  // An unlisted test leaves the answer false and is still negated; only a missing volume bypasses
  // the negate bit.
  return cond->Negate(answer);
}

bool Condition_WaterCurrentOrWave(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond) {
  const int16_t entry = cond->HandlerEntry();
  if (!StateControl::CacheValid(ctx, cache)) {
    const float value = wc::CurrentOrWave(ctx, entry >= 336);
    // Truncates to 1/4096ths: 2.0001 becomes 8192 and reads back as 2.0, so it passes at most 2.0.
    // The signed step keeps a negative wave height intact.
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(static_cast<int32_t>(value * wc::kFixedPointScale)));
  }
  // Read back from the cache even after a new measurement, so fresh and cached checks compare the
  // same rounded number.
  const float held = static_cast<float>(static_cast<int32_t>(cache->value)) / wc::kFixedPointScale;
  const int32_t mode = entry == 335 || entry == 338 ? StateControl::kCompareAtLeast : StateControl::kCompareAtMost;
  return StateControl::CompareFloat(ctx, cache, cond, held, mode);
}

}  // namespace zyn
