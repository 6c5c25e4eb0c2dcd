/*
 * Answers conditions on the player's hold flags, limb locks, byte and bit flags, and the property
 * in entry 391. A handler reduces what it reads to a few bits or a small number, then the
 * condition's selector or operand picks the test. Handlers that ask CacheValid first read the game
 * state only when the entry's cache is stale, and otherwise work from the word kept there. The two
 * hold handlers share HoldSelectors, and the limb-lock entries share one packed word. Where a
 * handler switches on selectors, an unknown one gives plain false without passing through Negate.
 */
#include "game/player/conditions/LimbConditions.h"

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/conditions/StatusConditionSupport.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/services/input/StateControlOwner.h"

namespace zyn {

namespace limb_conditions {

using status_conditions::Cond;

constexpr uint32_t kPlayerControllers = 4;
constexpr uint32_t kLimbs = 4;
constexpr int16_t kEntryAttachAllowed = 25;
constexpr int16_t kEntryShared = 391;
constexpr int32_t kIgnoresLostTarget = 2;
// The cache word of the limb locks: A without L and B, then B, then L.
constexpr uint32_t kHoldShift = 0, kDoneShift = 8, kLostShift = 16, kSetMask = 0xF;
constexpr uint32_t kGroundContact = 1u << 4;
constexpr uint32_t kFlagBit1 = 1u << 1;

// Bit 0 is the flag now and bit 1 the flag at the last update. A hold just released, with holdFlag
// 0 and heldLastUpdate 1, gives 2.
uint32_t HoldBits(const StateControl& c) { return (c.holdFlag != 0 ? 1u : 0u) | (c.heldLastUpdate != 0 ? 2u : 0u); }

// Selectors 0 and 1 look at the present flag alone. Selector 2 needs bits equal to 2, the moment a
// hold ends, and selector 3 needs bits equal to 1, the moment it starts.
bool HoldSelectors(Cond cond, uint32_t bits) {
  const bool now = (bits & 1u) != 0, before = (bits & 2u) != 0;
  switch (cond->Selector()) {
    case 0:
      return cond->Negate(!now);
    case 1:
      return cond->Negate(now);
    case 2:
      return cond->Negate(!now && before);
    case 3:
      return cond->Negate(now && !before);
    default:
      return false;
  }
}

// Limbs are numbered from 1, so limb n owns bit n - 1 in each set, and a limb that does not exist
// stays clear in all three. With limbs 1 and 2 active and limb 2 also chainDone, a is 3 and b is
// 2, which packs to 0x201.
uint32_t LimbWord(Instance& owner) {
  PlayerConditionHooks& hooks = GetPlayerConditionHooks();
  uint32_t a = 0, b = 0, l = 0;
  for (uint32_t limb = 1; limb <= kLimbs; ++limb) {
    const LimbLockState s = hooks.LimbLock(owner, limb);
    if (!s.exists) continue;
    const uint32_t bit = 1u << (limb - 1);
    if (s.active) a |= bit;
    if (s.chainDone) b |= bit;
    // A lost target does not count while requestMode is 2, so such a limb stays in the hold set if
    // it is active and not done.
    if (s.targetLost && s.requestMode != kIgnoresLostTarget) l |= bit;
  }
  // A limb can be done and lost at once, but hold excludes both. Each set fits in four bits, so
  // the shifts of 0, 8 and 16 keep them apart.
  return ((a & ~(l | b)) << kHoldShift) | (b << kDoneShift) | (l << kLostShift);
}

// Accepts a null controller, which lets the caller pass a leader or follower that may be absent.
// ReadInt has to succeed before v is compared, or an unreadable entry would match an operand of 0.
bool EntryEquals(const StateControl* c, int32_t operand) {
  int32_t v = 0;
  return c != nullptr && c->Entry(kEntryShared).ReadInt(&v, c) && v == operand;
}

}  // namespace limb_conditions

using namespace limb_conditions;

bool Condition_HoldFlagEdge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, HoldBits(*ctx));
  return HoldSelectors(cond, cache->value);
}

// The bits of all controllers are merged before the selectors run, so an edge belongs to the
// group. If one controller lets go (2) while another keeps holding (3), the merged 3 is neither a
// start nor an end. Without an owner the bits are 0, as if nothing were held.
bool Condition_AnyHoldFlagEdge(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  uint32_t bits = 0;
  if (ctx->owner != nullptr) {
    StateControlOwner& side = GetStateControlOwner();
    for (uint32_t n = 0; n < kPlayerControllers; ++n) {
      if (const StateControl* c = side.Controller(*ctx->owner, n)) bits |= HoldBits(*c);
    }
  }
  return HoldSelectors(cond, bits);
}

bool Condition_AllAllow25(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  // The test works on the controller that TestEdge hands it and captures nothing from ctx.
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    return StateControl::AllControllersAllow(c, kEntryAttachAllowed);
  });
}

bool Condition_LimbMode(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  if (!StateControl::CacheValid(ctx, cache)) {
    // Without an owner the mode is 0, so selector 305 matches.
    const int32_t mode = ctx->owner != nullptr ? GetPlayerConditionHooks().LimbMode(*ctx->owner) : 0;
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(mode));
  }
  const auto m = static_cast<int32_t>(cache->value);
  switch (cond->Selector()) {
    case 301:
      return cond->Negate(m == 1);
    case 302:
      return cond->Negate(m == 2);
    case 305:
      return cond->Negate(m == 0);
    default:
      return false;
  }
}

// Selectors 301 to 304 ask for one limb in the entry's set and 305 asks for an empty set. With the
// word 0x201, entry 75 matches selector 301 through hold bit 0, and entry 77 matches 302 through
// done bit 1.
bool Condition_LimbLocks(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  // One word serves entries 75 to 78: each keeps it in its own cache for the check.
  if (!StateControl::CacheValid(ctx, cache)) {
    StateControl::FillCache(ctx, cache, ctx->owner != nullptr ? LimbWord(*ctx->owner) : 0);
  }
  const uint32_t hold = (cache->value >> kHoldShift) & kSetMask;
  const uint32_t done = (cache->value >> kDoneShift) & kSetMask;
  const uint32_t lost = (cache->value >> kLostShift) & kSetMask;
  uint32_t set = 0;
  switch (cond->HandlerEntry()) {
    case 75:
      set = hold;
      break;
    case 76:
      set = lost | done;
      break;
    case 77:
      set = done;
      break;
    case 78:
      set = lost;
      break;
    // Another entry keeps the empty set, so 305 tests true and 301 to 304 test false before
    // Negate.
    default:
      break;
  }
  const int16_t selector = cond->Selector();
  if (selector >= 301 && selector <= 304) return cond->Negate((set & (1u << (selector - 301))) != 0);
  if (selector == 305) return cond->Negate(set == 0);
  return false;
}

// Reads both bytes afresh on each call, and a missing player counts as both clear. Selector 3
// wants both bytes set, unlike selector 3 of HoldSelectors, which wants the second bit clear.
bool Condition_PlayerBytesAB(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  const bool a = player != nullptr && player->conditionBytes[0] != 0;
  const bool b = player != nullptr && player->conditionBytes[1] != 0;
  switch (cond->Selector()) {
    case 0:
      return cond->Negate(!a);
    case 1:
      return cond->Negate(a);
    case 2:
      return cond->Negate(!a && b);
    case 3:
      return cond->Negate(a && b);
    default:
      return false;
  }
}

bool Condition_GroundContactBit(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition*) {
  return status_conditions::CachedTruth(ctx, cache, [ctx] {
    const Player* player = activity::PlayerOf(ctx);
    return player != nullptr && (player->stateWord & kGroundContact) != 0;
  });
}

bool Condition_PlayerFlagBit1(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  // The lambda yields the bare bit and Negate is applied outside CachedTruth, so the value handed
  // to the cache does not depend on this condition's negation.
  return cond->Negate(status_conditions::CachedTruth(ctx, cache, [ctx] {
    const Player* player = activity::PlayerOf(ctx);
    return player != nullptr && (player->flagWord & kFlagBit1) != 0;
  }));
}

bool Condition_Entry391Equals(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const auto operand = static_cast<int32_t>(cond->operand);
  // Negate covers the whole alternative: a negated condition holds only if none of the three
  // controllers matches.
  return cond->Negate(EntryEquals(ctx, operand) || EntryEquals(ctx->leader, operand) ||
                      EntryEquals(ctx->follower, operand));
}

}  // namespace zyn
