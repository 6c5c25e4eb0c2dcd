/*
 * Answers the player's status conditions from the Player object, the status reads service and
 * properties held by state controls. Handlers without history pass one truth value to TestBool,
 * SelectZeroElse or Negate, while edge handlers go through TestEdge or EdgeOfCurrent and rely on
 * the condition's cache surviving from one check to the next. The persistent flag keeps its own
 * signed history word in that cache. Whether a missing player's answer is still negated differs
 * between handlers, so an early return is part of a handler's behaviour.
 */
#include "game/player/conditions/StatusConditions.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/conditions/StatusConditionSupport.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/reads/PlayerStatusReads.h"

namespace zyn {

using namespace status_conditions;

namespace status_flags {

constexpr int16_t kEntryPersistentFlag = 342;
constexpr int16_t kEntryPersistentSource = 394;
// Both signs are stored at a check where the source entry was true. Plus means the flag derived
// from the history was already true at that check, minus that it was not.
constexpr int32_t kPersistentOn = kEntryPersistentSource;
constexpr int32_t kPersistentOff = -kEntryPersistentSource;
constexpr int32_t kHudElementFinisher = 19;
constexpr int32_t kAdrenalineActive = 2;
constexpr int32_t kAdrenalineReady = 1;
constexpr uint32_t kStateFlagBit3 = 1u << 3;
constexpr uint32_t kCombatFlagBit11 = 1u << 11;
constexpr int16_t kEntryCombatMoveLimit = 390;
constexpr int16_t kEntryTruth392 = 392;
constexpr uint32_t kQuery384 = 384;
constexpr uint32_t kTrackedSlotLimit = 3000;
constexpr int16_t kEntryDamageSource = 182, kEntryDamageFlag0 = 183, kEntryDamageFlag1 = 184, kEntryStaggered = 185;
constexpr float kFramesPerSecondF = 30.0f;

// `absent` answers both when there is no player and when none of her controllers holds the entry.
bool PlayerBool(const StateControl* ctx, int16_t id, bool absent) {
  const Player* player = activity::PlayerOf(ctx);
  bool v = absent;
  if (player != nullptr && !FirstControllerBool(*player, id, &v)) v = absent;
  return v;
}

// The persistent flag's history word {0, +394, -394} and the flag derived from it.
bool PersistentFlag(StateControl* ctx, Cache cache, Cond cond) {
  uint8_t byte = 0;
  // A source entry that cannot be read counts as off.
  const bool g = ctx->Entry(kEntryPersistentSource).ReadBool(&byte, ctx) && byte != 0;
  const auto stamp = static_cast<uint16_t>(ctx->checkStamp);
  // The cast to 16 bits makes the step wrap with the stamps: a check stamp of 65536 gives stamp 0
  // and before 65535, which still count as neighbours.
  const auto before = static_cast<uint16_t>(ctx->checkStamp - 1);
  const auto v = static_cast<int32_t>(cache->value);
  bool f = false;
  int32_t next = v;
  // The history belongs to another state control or is older than the previous check, so it starts
  // afresh. Setting f to the opposite of g makes the matching edge hold: selector 3 if g is true,
  // selector 2 if it is false.
  if (cache->uniqueId != static_cast<uint16_t>(ctx->uniqueId) || (cache->stamp != stamp && cache->stamp != before)) {
    f = !g;
    next = g ? kPersistentOff : 0;
  } else if (cache->stamp == stamp) {
    // Asked again within the same check, the flag is recovered from the sign of the stored word.
    // That is why the sign has to be kept besides the fact that the source was on.
    f = v == kPersistentOn;
    if (g) next = f ? kPersistentOn : kPersistentOff;
  } else if (v == kPersistentOn || v == kPersistentOff) {
    // The word comes from the previous check. For a source that stays on, the first check stores
    // -394 and selector 3 holds; the second finds -394, sets f, stores +394, and selector 3 no
    // longer holds while selector 1 still does.
    f = true;
    if (g) next = kPersistentOn;
  } else if (v == 0) {
    // The source was off before, so f stays false and a source that is now on satisfies selector
    // 3.
    next = g ? kPersistentOff : 0;
  } else {
    f = g;
    next = g ? kPersistentOn : 0;
  }
  // Written on every path, even when the word is unchanged, because the next check needs a fresh
  // stamp to find this history one step old.
  StateControl::FillCache(ctx, cache, static_cast<uint32_t>(next));
  switch (cond->Selector()) {
    case 0:
      return cond->Negate(!g);
    case 1:
      return cond->Negate(g);
    case 2:
      return cond->Negate(f && !g);
    case 3:
      return cond->Negate(g && !f);
    default:
      return false;
  }
}

}  // namespace status_flags

using namespace status_flags;

bool Condition_PersistentFlag(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  // Controller 1 asks its leader: the flag and its history live there.
  StateControl* on = LeaderOrSelf(ctx);
  // The history is matched against the uniqueId of the state control it runs on, so a leader's
  // history has to live in the leader's own entry 342 cache. Using the caller's cache would mix
  // two state controls in one history.
  return PersistentFlag(on, on == ctx ? cache : &on->Entry(kEntryPersistentFlag).cache, cond);
}

bool Condition_HudElement19(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return StateControl::TestBool(
      cond, ctx->owner != nullptr && GetPlayerStatusReads().HasHudElement(*ctx->owner, kHudElementFinisher));
}

bool Condition_HudTimerActive(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return StateControl::TestBool(cond, ctx->owner != nullptr && GetPlayerStatusReads().IsHudTimerActive(*ctx->owner));
}

bool Condition_HealthLinkInjured(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return StateControl::TestBool(cond, ctx->owner != nullptr && GetPlayerStatusReads().IsHealthLinkInjured(*ctx->owner));
}

bool Condition_CombatMovementEdge(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond) {
  // The status read is made on every call, though its result matters only at the first call of a
  // check.
  return EdgeOfCurrent(ctx, cache, cond, ctx->owner != nullptr && GetPlayerStatusReads().IsCombatMovement(*ctx->owner));
}

bool Condition_AdrenalineState2(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond) {
  // This early return gives false regardless of selector and negation, and lets the lambda below
  // use the player without testing for null.
  if (activity::PlayerOf(ctx) == nullptr) return false;
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    return activity::PlayerOf(c)->adrenaline.state == kAdrenalineActive;
  });
}

bool Condition_AdrenalineState1(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    const Player* player = activity::PlayerOf(c);
    // Here a missing player is an ordinary false that goes through the edge test, unlike in the
    // state 2 handler.
    return player != nullptr && player->adrenaline.state == kAdrenalineReady;
  });
}

bool Condition_HasFinisherTarget(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return SelectZeroElse(cond,
                        ctx->owner != nullptr && GetPlayerStatusReads().GetFinisherTarget(*ctx->owner) != nullptr);
}

bool Condition_InCover(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  bool c = false;
  if (player != nullptr) {
    // A player may have no combat object; the forced crouch test then gets a null status and zero
    // flags. It is asked only when neither of the other two cover tests holds.
    const PlayerCombat* combat = player->combat.get();
    c = player->cover.IsCrouchCover() || player->cover.IsStandingExplorationCover() ||
        player->cover.IsCrouchForced(combat != nullptr ? &combat->status : nullptr,
                                     combat != nullptr ? combat->flags : 0);
  }
  return SelectZeroElse(cond, c);
}

bool Condition_StateFlag3Edge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    const Player* player = activity::PlayerOf(c);
    return player != nullptr && (player->stateFlags & kStateFlagBit3) != 0;
  });
}

bool Condition_CombatFlag11(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    const Player* player = activity::PlayerOf(c);
    // The combat pointer must be tested before its flags are read, since a player can exist
    // without one.
    return player != nullptr && player->combat != nullptr && (player->combat->flags & kCombatFlagBit11) != 0;
  });
}

bool Condition_CombatTimerDone(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    // Zero already counts as done. Without an owner the timer counts as not done.
    return c->owner != nullptr && GetPlayerStatusReads().CombatTimer(*c->owner) <= 0.0f;
  });
}

bool Condition_ThrowTimerDone(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    return c->owner != nullptr && GetPlayerStatusReads().ThrowTimer(*c->owner) <= 0.0f;
  });
}

bool Condition_MoveInputFlag(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition*) {
  // The byte answers as it stands: neither the selector nor the negate flag applies.
  return CachedTruth(
      ctx, cache, [ctx] { return ctx->owner != nullptr && GetPlayerStatusReads().MoveInputFlags(*ctx->owner) != 0; });
}

bool Condition_LinkedProjectileLost(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond) {
  const bool fresh = !StateControl::CacheValid(ctx, cache);
  // The service is asked only at the first call of a check, so the stamp below is written at most
  // once per check. On later calls `lost` is false, which does no harm because EdgeOfCurrent then
  // answers from the cache.
  const bool lost = fresh && ctx->owner != nullptr && GetPlayerStatusReads().IsLinkedProjectileLost(*ctx->owner);
  if (lost) ctx->work.status.condition150Stamp = GetShellNeighbour().PlayClockMs();
  return EdgeOfCurrent(ctx, cache, cond, lost);
}

bool Condition_Property632(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) { return PlayerBool(c, 632, false); });
}

bool Condition_Property633(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) { return PlayerBool(c, 633, false); });
}

bool Condition_Property612(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  // Unlike 632 and 633, this property counts as true when no controller holds it or there is no
  // player.
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) { return PlayerBool(c, 612, true); });
}

bool Condition_PlayerStatusByte1(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return StateControl::TestBool(cond, ctx->owner != nullptr && GetPlayerStatusReads().StatusByte(*ctx->owner, 1) != 0);
}

bool Condition_PlayerStatusByte2(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    return c->owner != nullptr && GetPlayerStatusReads().StatusByte(*c->owner, 2) != 0;
  });
}

// The limit comes from the first of the player's controllers that holds entry 390, but the timer
// is that of the state control being checked. Reaching the limit exactly is enough. Without a
// player or a limit the answer is false, and neither selector nor negation is applied.
bool Condition_Entry105ValueAtLeast(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  const Player* player = activity::PlayerOf(ctx);
  float limit = 0.0f;
  return player != nullptr && FirstControllerFloat(*player, kEntryCombatMoveLimit, &limit) &&
         ctx->work.activity.stateTimer >= limit;
}

bool Condition_NotHosting(StateControl*, StateControlConditionCache*, const StateControlCondition* cond) {
  // A session set up means a root duplicated object exists.
  const bool r = !GetPlayerNetwork().IsOffline();
  switch (cond->Selector()) {
    case 0:
      return cond->Negate(r);
    case 1:
      return cond->Negate(!r);
    default:
      return false;
  }
}

bool Condition_AlwaysSelector0(StateControl*, StateControlConditionCache*, const StateControlCondition* cond) {
  // Any selector but 0 gives false, and negation cannot turn that into true.
  return cond->Selector() == 0 && cond->Negate(true);
}

bool Condition_Entry392Edge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    uint8_t v = 0;
    // An entry that is not held counts as false, the same as a held zero.
    return c->GetPropertyBool(kEntryTruth392, &v) && v != 0;
  });
}

bool Condition_AlwaysTrueEdge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl*, Cond) { return true; });
}

bool Condition_AlwaysFalseEdge(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl*, Cond) { return false; });
}

bool Condition_QueryAnswer384(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    return c->owner != nullptr && Instance::Query(c->owner, kQuery384) != 0;
  });
}

bool Condition_TrackedHandleLive(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const InstanceHandle h =
      ctx->owner != nullptr ? GetPlayerStatusReads().TrackedInstance(*ctx->owner) : InstanceHandle{0, 0};
  // The slot index is bounded before the lookup, so 2999 is the last one that reaches
  // FindInstance. Slot and unique id are passed together, so the index alone does not identify the
  // instance.
  const bool live = h.IsSet() && h.slotIndex < kTrackedSlotLimit && FindInstance(h.slotIndex, h.uniqueId) != nullptr;
  return cond->Negate(live);
}

bool Condition_DamageSource(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const PlayerDamageRecord d =
      ctx->owner != nullptr ? GetPlayerStatusReads().DamageRecord(*ctx->owner) : PlayerDamageRecord{};
  // Each entry below starts from there being a damage source; the flag and stagger entries only
  // narrow it further.
  bool f = d.hasSource;
  switch (cond->HandlerEntry()) {
    case kEntryDamageSource:
      break;
    case kEntryDamageFlag0:
      f = f && (d.flagByte & 1u) != 0;
      break;
    case kEntryDamageFlag1:
      f = f && (d.flagByte & 2u) != 0;
      break;
    case kEntryStaggered:
      // The stagger time is scaled by 30 to compare with the damage age. A time of 0.5 becomes 15,
      // so an age of 15 fails and 16 holds; a time of zero never holds.
      f = f && d.staggerTime > 0.0f && d.staggerTime * kFramesPerSecondF < d.damageAge;
      break;
    default:
      // An entry outside the four is treated as false, which selector 0 below still inverts to
      // true.
      f = false;
      break;
  }
  // The inequality inverts f for selector 0 and leaves it as it is for every other selector,
  // before negation is applied.
  return cond->Negate(f != (cond->Selector() == 0));
}

}  // namespace zyn
