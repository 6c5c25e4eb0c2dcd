// The player's combat conditions on her combat state word, her aim against her body, her melee
// target's kind, height band and sight, her movement input's frame entry, the stamp entry 184
// leaves, the work-area byte 3 and the reaction her last damage holds her to.

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/conditions/CombatConditions.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/services/reads/CombatConditionHooks.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/stick/PlayerStickInput.h"

namespace zyn {

namespace combat_state_cond {

constexpr uint32_t kCombatFlagBit10 = 1u << 10;
/// The melee target's height answer, and its answer on whether the asker may see it.
constexpr uint32_t kQueryHeightOffset = 219;
constexpr uint32_t kQuerySeenBy = 366;
/// Entry 552's band codes, lowest first.
constexpr int16_t kFirstBand = 2003, kLastBand = 2006;
constexpr uint32_t kBandLimits = 3;
/// Entry 465's selectors.
constexpr int16_t kSourceFlagClear = 2007, kSourceFlagSet = 2008;

/// Her melee target while it is not being removed; null without one.
Instance* LiveMeleeTarget(const StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || player->combat == nullptr) return nullptr;
  Instance* target = player->combat->GetSenseTarget(static_cast<int32_t>(PlayerCombat::kMeleeSense));
  // A target queued for removal counts as no target, so the conditions below stop answering for it
  // before it is gone.
  return target != nullptr && (target->flags & Instance::kQueuedForRemoval) == 0 ? target : nullptr;
}

/// The band code of the target's height against the owner's, by her object data's limits.
int32_t HeightBand(const Player& player, const Instance& owner, Instance& target) {
  const auto offset = static_cast<uint32_t>(Instance::Query(&target, kQueryHeightOffset));
  // The height is the target's z above the owner's, raised by the target's own answer. With the
  // target at 12, the owner at 10 and an answer of 1, h is 3.
  const float h = target.position.z - owner.position.z + static_cast<float>(offset);
  // The limits are three consecutive floats in the player's data, 4 bytes apart, and the first one
  // above h decides, so they must ascend for each band to be reachable. With limits -1, 0.5 and 2,
  // an h of 0.5 fails the first two strict tests and passes the third, giving 2003 + 2 = 2005.
  for (uint32_t i = 0; i < kBandLimits; ++i) {
    if (h < player.data.F32(PlayerRecordField::kMeleeHeightBands + 4 * i)) return kFirstBand + static_cast<int32_t>(i);
  }
  // A height at or above the third limit lands here, which makes four bands out of three limits.
  return kLastBand;
}

// The pointer leads into the player's stick input object, so it is valid only as long as that
// object; it is null without a player or a stick input.
const MoveInputFrameEntry* FrameEntryOf(const StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  return player != nullptr && player->stickInput != nullptr ? &player->stickInput->frameEntry : nullptr;
}

}  // namespace combat_state_cond

bool Condition_CombatStateWord(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  // The test is handed to TestEdge as a lambda without captures, so it must take everything it
  // needs from the context it is given.
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    const Player* player = activity::PlayerOf(c);
    return player != nullptr && player->combat != nullptr && player->combat->stateWord != 0;
  });
}

bool Condition_AimBelowBody(StateControl* ctx, StateControlConditionCache*, const StateControlCondition*) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr) return false;
  // A negative dot product means the aim is more than 90 degrees from the body's up axis; an aim
  // exactly at right angles to it gives 0 and fails.
  return Dot3(player->GetAimDirection(), player->GetBodyUpAxis()) < 0.0f;
}

bool Condition_MeleeTargetKind(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Instance* target = combat_state_cond::LiveMeleeTarget(ctx);
  // Without a live target the answer is false even for a negated record, so "not this kind" still
  // requires a target.
  if (target == nullptr) return false;
  // A target without object data gets kind 0 and therefore matches an operand of 0.
  const uint32_t kind = target->objectData != nullptr ? FamilyOfRecord(target->objectData->familyRecord) : 0;
  return cond->Negate(kind == cond->operand);
}

bool Condition_MeleeHeightBand(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  const int16_t selector = cond->Selector();
  // A selector outside 2003-2006 matches no band, so the answer is the negate flag itself.
  if (selector < combat_state_cond::kFirstBand || selector > combat_state_cond::kLastBand) return cond->Negated();
  Instance* target = combat_state_cond::LiveMeleeTarget(ctx);
  const Player* player = activity::PlayerOf(ctx);
  // This comes before the cache is consulted, so a band cached earlier cannot answer once the
  // target or the player is gone.
  if (target == nullptr || player == nullptr) return false;
  // The cache keeps the band code and not the verdict; the selector and the negate flag are
  // applied on each call, after the cached value is read.
  if (!StateControl::CacheValid(ctx, cache)) {
    const int32_t band = combat_state_cond::HeightBand(*player, *ctx->owner, *target);
    StateControl::FillCache(ctx, cache, static_cast<uint32_t>(band));
  }
  return cond->Negate(static_cast<int32_t>(cache->value) == selector);
}

bool Condition_MeleeTargetSeen(StateControl* ctx, StateControlConditionCache* cache,
                               const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, const StateControlCondition*) {
    Player* player = activity::PlayerOf(c);
    if (player == nullptr || player->combat == nullptr) return false;
    // The flag is tested first, so without it neither the target lookup nor the query to the
    // target is made.
    if ((player->combat->flags & combat_state_cond::kCombatFlagBit10) == 0) return false;
    Instance* target = combat_state_cond::LiveMeleeTarget(c);
    // The order matters: the target must be known to exist before it is queried, and the senses
    // before they are asked. The query carries the owner as its data, so the answer is about her
    // in particular.
    return target != nullptr && Instance::QueryWithData(target, combat_state_cond::kQuerySeenBy, c->owner) != 0 &&
           player->senses != nullptr && player->senses->IsSenseTarget(PlayerCombat::kMeleeSense, target);
  });
}

bool Condition_FrameEntryBalanced(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const MoveInputFrameEntry* entry = combat_state_cond::FrameEntryOf(ctx);
  // The sum is compared with exactly 0 and no tolerance: angles of 0.25 and -0.25 pass, as do two
  // zeros, while 0.25 and -0.2 fail.
  const bool balanced = entry != nullptr && entry->inUse && entry->hasSource && entry->sourceWord != 0 &&
                        entry->angles[0] + entry->angles[1] == 0.0f;
  return cond->Negate(balanced);
}

bool Condition_FrameEntrySourceFlag(StateControl* ctx, StateControlConditionCache*,
                                    const StateControlCondition* cond) {
  const MoveInputFrameEntry* entry = combat_state_cond::FrameEntryOf(ctx);
  // Unlike the balance test above, this does not ask whether the entry is in use, only whether it
  // has a source.
  const bool b =
      entry != nullptr && entry->hasSource && (entry->sourceFlags & MoveInputFrameEntry::kSourceFlagBit2) != 0;
  switch (cond->Selector()) {
    case combat_state_cond::kSourceFlagSet:
      return cond->Negate(b);
    case combat_state_cond::kSourceFlagClear:
      // A missing entry or source counts as a clear flag, so selector 2007 holds without any
      // movement input.
      return cond->Negate(!b);
    default:
      return false;
  }
}

bool Condition_PlayerStampElapsed(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Player* player = activity::PlayerOf(ctx);
  return StateControl::TestBool(cond, player != nullptr && player->IsStampElapsed());
}

bool Condition_WorkByte3(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // The byte's number counts from 1, so byte 3 is index 2; any nonzero value holds.
  return cond->Negate(ctx->work.status.workBytes[2] != 0);
}

bool Condition_NoReactionBlock(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // Only a game mode whose entry leaves its byte flag clear lets a damage reaction hold her.
  uint8_t modeFlag = 0;
  // The flag is read only when the hook reports success; if it fails, nothing is blocked, whatever
  // the reaction says.
  bool blocked = GetCombatConditionHooks().GameModeByteFlag(&modeFlag) && modeFlag == 0;
  const Player* player = activity::PlayerOf(ctx);
  // Each step can only clear the block. This one also establishes that player and combat are not
  // null, which the reaction lookup below relies on.
  blocked = blocked && ctx->owner != nullptr && (ctx->owner->flags & Instance::kPlayerFlag) != 0 &&
            player != nullptr && player->combat != nullptr;
  if (blocked) {
    const DamageReaction* reaction = player->combat->GetDamageReaction();
    blocked = reaction != nullptr && (reaction->flags & DamageReaction::kBlocksReaction) != 0;
  }
  // The condition asks for the absence of a block, so a missing player, combat object or reaction
  // makes the tested value true.
  return StateControl::TestBool(cond, !blocked);
}

}  // namespace zyn
