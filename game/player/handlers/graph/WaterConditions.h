#pragma once
// The conditions of the player's controllers on the water she stands in: her water level by
// depth B (entries 324-327) and by both depths (328-331), the direction (333) and speed
// (334, 335) of the current, and the wave height at her (336-338). The levels are 900 dry
// (or held dry), 901 wet, 902-905 by the immersion thresholds of her tuning. Each value is
// measured once per check and cached; entries 328-331 stamp her level-change time when the
// level they cached changes.
//
//   {324, 0, &Condition_WaterLevelByDepthB}, {331, 0, &Condition_WaterLevelByBothDepths} ...

#include <cstdint>

namespace zyn {

class Instance;
class Player;
class StateControl;
struct PlayerImmersion;
struct StateControlCondition;
struct StateControlConditionCache;

/// The form of a water condition handler (declared through it below).
using WaterCondition = bool(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

/// Entries 324 (equal), 325 (at most), 326 (at least): the level by depth B (with the wave when
/// her tuning adds it); 327: depth B, without the wave, at least the operand.
WaterCondition Condition_WaterLevelByDepthB;
/// Entries 328 (equal), 329 (at most), 330 (at least): the level by both depths (905 only
/// when depth A reaches it too); for 328 and 330 against 905 with property 624 true, the
/// probe-hit byte of entry 338's activity answers instead; 331: the smaller depth at least the operand.
WaterCondition Condition_WaterLevelByBothDepths;
/// Entry 333: the current's direction against her axes, tests 910-916; raw false out of water.
WaterCondition Condition_WaterCurrentDirection;
/// Entries 334 (at most) and 335 (at least): the current's speed; 336, 337 (at most) and 338
/// (at least): the wave height at her. Both held in 1/4096ths, truncated.
WaterCondition Condition_WaterCurrentOrWave;

/// The water level of a depth `d` by the four immersion thresholds (902-905 in rising order);
/// with `depthA` 905 also needs depthA to reach the last threshold.
int32_t WaterLevelOf(float d, const int16_t thresholds[4], const float* depthA);

/// Her water level as the conditions read it from her immersion: by depth B with the wave her
/// tuning may add (324-326), or with `bothDepths` held dry by the flag and 905 only when depth
/// A reaches it too (328-330).
int32_t PlayerWaterLevel(Player& player, Instance& owner, const PlayerImmersion& immersion, bool bothDepths);

}  // namespace zyn
