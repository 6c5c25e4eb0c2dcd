#pragma once
// The small tests the player's status, markup and action conditions share: the selector
// tables over truth values, the edge test that starts its history afresh on a cache another
// state control filled, cached truth values, frames since a play-clock stamp, and a value
// read from the first of the player's controllers that holds it.
//
//   return status_conditions::SelectZeroElse(cond, player->cover.IsCrouchCover());

#include <cstdint>

#include "game/player/statecontrol/StateControl.h"

namespace zyn {

class Player;

namespace status_conditions {

using Cond = const StateControlCondition*;
using Cache = StateControlConditionCache*;

/// Selector 0: not v; any other selector: v; then negation.
inline bool SelectZeroElse(Cond cond, bool v) { return cond->Negate(cond->Selector() == 0 ? !v : v); }

/// The edge selectors over {now, before}: 0 not now, 1 now, 2 just became false, 3 just
/// became true, then negation; other selectors false.
bool EdgeSelectors(Cond cond, bool now, bool before);

/// Edge (new = current): the cache keeps {current, previous}; at a new check the previous is
/// the cached current when this state control filled the cache, else the new current.
bool EdgeOfCurrent(StateControl* ctx, Cache cache, Cond cond, bool current);

/// The truth value cached for the check: `compute` runs once per check stamp.
template <class Compute>
bool CachedTruth(StateControl* ctx, Cache cache, Compute compute) {
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, compute() ? 1u : 0u);
  return cache->value != 0;
}

/// Frames since a play-clock stamp, in unsigned 32-bit arithmetic.
uint32_t FramesSince(uint32_t stamp);

/// Entry `id` of the first of the player's controllers (0 to 3) that holds a value; false
/// (out unchanged) when none does.
bool FirstControllerBool(const Player& player, int16_t id, bool* out);
bool FirstControllerFloat(const Player& player, int16_t id, float* out);

/// The state control a leader variant runs on: the leader when there is one, else `ctx`.
inline StateControl* LeaderOrSelf(StateControl* ctx) { return ctx->leader != nullptr ? ctx->leader : ctx; }

}  // namespace status_conditions
}  // namespace zyn
