// The player's layer, limb-lock and markup-target property handlers: the transition hold, the
// limb side and mirroring, the movement tuning block, her limb locks, and her target records'
// tunings and attach offsets.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/core/Ptr32.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupOverrideRecords.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerPropertyValues.h"
#include "game/player/traversal/search/JumpCommit.h"

namespace zyn::player_properties {

namespace {

namespace pv = player_values;

// Entry 11's enumerated values.
constexpr uint32_t kHoldOff = 0;
constexpr uint32_t kHoldOn = 1;
constexpr uint32_t kHoldRemember = 201;
// Entry 87's enumerated values.
constexpr uint32_t kSideFirst = 301;
constexpr uint32_t kSideSecond = 302;
constexpr uint32_t kSideSwap = 305;
constexpr uint16_t kTuningBlockType = 50;
// Ninety degrees in radians, the step to either side in TargetAttachHeading.
constexpr float kHalfTurn = 1.5707964f;
// Without a rate of its own a layer's weight gets there in this many steps.
constexpr float kWeightSteps = 10.0f;
constexpr uint16_t kLockIndexType = 51;
constexpr uint16_t kAttachCaseType = 47;
constexpr uint32_t kPlatformFromFourth = 630;
constexpr float kFourthParameter = 0.5f;
constexpr uint32_t kAttachModeMoving = 1;
constexpr uint32_t kMarkupFlagBit = 0x10;
constexpr int16_t kEntryLedgeKind = 213;
// The markup kind whose tuning is also the candidate's jump record (an edge stop).
constexpr int32_t kEdgeStopKind = 19;
// The ids of the cached locks, in cache order, and the settings bits that engage a lock.
constexpr uint16_t kCachedLockIds[Player::kCachedLimbLocks] = {42, 43, 59, 60};
constexpr uint8_t kEngageSettingsBits = 0x3;
// The lock targets entries 85 and 86 select: the characters '1' and '2'.
constexpr uint16_t kFirstHandTarget = 0x31;
constexpr uint16_t kSecondHandTarget = 0x32;
// The markup speed limits of her tuning: on a markup flat enough to walk, and on a zipline.
constexpr uint32_t kFlatMarkupSpeedLimit = 5088;
constexpr uint32_t kZiplineSpeedLimit = 5092;
constexpr uint32_t kZiplineMarkupFlag = 0x1000000;

uint8_t g_rememberedHold = 0;  // entry 11's last remembered hold value; main thread only

// Writes all three marks, so an entry that acts on the whole set of locks leaves exactly one of
// them raised.
void SetLimbLockStates(StateControl* ctx, uint8_t restored, uint8_t released, uint8_t engaged) {
  ctx->limbLockStates[StateControl::kLimbLocksRestored] = restored;
  ctx->limbLockStates[StateControl::kLimbLocksReleased] = released;
  ctx->limbLockStates[StateControl::kLimbLocksEngaged] = engaged;
}

// The first enabled lock answering to each cached id replaces the cached pointer.
void RecacheLimbLocks(Player& player) {
  // Cache slot c belongs to id c of the list, so id 59 fills slot 2. The search runs in lock order
  // and stops at the first match; a slot without a match keeps the pointer it had.
  for (uint32_t c = 0; c < Player::kCachedLimbLocks; ++c) {
    for (uint32_t i = 0; i < player.limbLockCount; ++i) {
      GenericLimbLockController* lock = player.limbLocks[i];
      const LimbLockSettings* settings = lock != nullptr ? lock->Settings() : nullptr;
      if (settings == nullptr || !lock->IsEnabled()) continue;
      if (settings->engageId == kCachedLockIds[c] || settings->disengageId == kCachedLockIds[c]) {
        player.cachedLimbLocks[c] = lock;
        break;
      }
    }
  }
}

// Her target markup (alias Player::GetTargetMarkup): her current target, else her candidate's
// markup, else the markup she last attached to.
const Markup* TargetMarkupForLimit(const Player& player) {
  if (const Markup* current = player.GetTarget()) return current;
  if (const Markup* candidate = activity::TargetMarkup(player)) return candidate;
  return player.lastAttachedMarkup;
}

// The speed limit of her target markup: its override record's when it gives one not below 0,
// else her tuning's for a flat markup or a zipline, else 0.
float TargetMarkupSpeedLimit(const Player& player) {
  const Markup* markup = TargetMarkupForLimit(player);
  if (markup == nullptr) return 0.0f;
  const float* record = GetMarkupOverrideRecords().FindOverrideRecord(*markup);
  // A negative first value means the record sets no limit: -1 falls through to the tuning below,
  // while 0 is returned as a real limit.
  if (record != nullptr && record[0] >= 0.0f) return record[0];
  if (MarkupGeometry::IsFlatEnough(*markup)) return activity::TuningFloat(player, kFlatMarkupSpeedLimit);
  if ((markup->flags & kZiplineMarkupFlag) != 0) return activity::TuningFloat(player, kZiplineSpeedLimit);
  return 0.0f;
}

// Engages or disengages the lock at `index`; an index past her locks does nothing.
void SwitchLock(Player& player, uint32_t index, bool engage) {
  if (index >= player.limbLockCount || player.limbLocks[index] == nullptr) return;
  if (engage) {
    player.limbLocks[index]->Engage();
  } else {
    player.limbLocks[index]->Disengage();
  }
}

// A lock value names locks by index (type 51) or by a list of indices.
bool NamesLocks(Value value) { return pv::NamesIndices(value, kLockIndexType); }

void SwitchLocksOf(Player& player, Value value, bool engage) {
  pv::ForEachNamedIndex(value, kLockIndexType, [&](uint32_t index) { SwitchLock(player, index, engage); });
}

void DisengageCached(Player& player, uint32_t cacheIndex) {
  GenericLimbLockController* lock = player.cachedLimbLocks[cacheIndex];
  // The cache keeps its pointer after the release, so a later entry can still reach the lock.
  if (lock != nullptr && lock->IsEngaged()) lock->Disengage();
}

}  // namespace

void TransitionHold(StateControl* ctx, Value value) {
  if (ctx->propertyDepth != 0) return;  // set up from the control it hangs under
  // The remembered value is shared by all state controls, so one control can store it and another
  // read it back here.
  const uint32_t remembered = g_rememberedHold;
  if (pv::IsTruth(value)) {
    ctx->heldLastUpdate = remembered;
    ctx->holdFlag = pv::Truth(value) ? 1 : 0;
  } else if (value->type == StateControlValue::kEnum && value->payload == kHoldOff) {
    ctx->heldLastUpdate = remembered;
    ctx->holdFlag = 0;
  } else if (value->type == StateControlValue::kEnum && value->payload == kHoldOn) {
    ctx->heldLastUpdate = remembered;
    ctx->holdFlag = 1;
  } else if (value->type == StateControlValue::kEnum && value->payload == kHoldRemember) {
    // Stores the present flag and leaves it as it is. With holdFlag 1 this remembers 1; a
    // following kHoldOff gives heldLastUpdate 1 and holdFlag 0, and a value of no known kind then
    // brings holdFlag back to 1.
    g_rememberedHold = ctx->holdFlag;
    ctx->heldLastUpdate = ctx->holdFlag;
  } else {
    ctx->heldLastUpdate = remembered;
    ctx->holdFlag = static_cast<uint8_t>(remembered);
  }
}

void LimbSide(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  const bool enumerated = value->type == StateControlValue::kEnum;
  if (enumerated && value->payload == kSideFirst) {
    player->limbSide = 1;
  } else if (enumerated && value->payload == kSideSecond) {
    player->limbSide = 2;
  } else if (enumerated && value->payload == kSideSwap) {
    // Taking the side from 3 turns 1 into 2 and 2 into 1. Side 0 needs its own case, because 3 - 0
    // would give 3, which is no side.
    player->limbSide = player->limbSide == 0 ? 0 : 3 - player->limbSide;
  } else {
    // Any other value, a plain true or false included, clears the side, and MirrorByLimbSide then
    // does nothing.
    player->limbSide = 0;
  }
}

// The flag is written both ways, not just raised: with side 1, entry 6 sets it and entry 7 clears
// it; with side 2 it is the reverse. Side 0 leaves the flag as it was, so LimbSide has to have
// chosen a side before this runs.
void MirrorByLimbSide(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || !pv::UnlessFalse(value) || player->limbSide == 0) return;
  // The mirror goes to the owner's layer 0, whichever layer the control itself drives.
  StateAnimLayer* layer = GetStateControlOwner().Layer(*ctx->owner, 0);
  if (layer == nullptr) return;
  // The layer's 0x20 flag is its mirror bit: entry 6 sets it for side 1, entry 7 for side 2.
  layer->SetFlag20((player->limbSide == 1) == (value->entryId == 6));
}

void DefaultAnimation(StateControl* ctx, Value value) {
  StateAnimLayer* layer = ctx->Layer();
  if (layer == nullptr) return;
  // An integer n is passed on as 1/n, so 4 gives 0.25. Zero, negative numbers and values of other
  // types pass 0, which also keeps the division away from zero.
  const int32_t n = value->type == StateControlValue::kInt ? value->PayloadInt() : 0;
  layer->PlayDefaultAnimation(n > 0 ? 1.0f / static_cast<float>(n) : 0.0f);
}

void LayerWeight(StateControl* ctx, Value value) {
  StateAnimLayer* layer = ctx->Layer();
  // A plain true or false is no weight and leaves the layer alone instead of being converted to a
  // number.
  if (layer == nullptr || pv::IsTruth(value)) return;
  const float v = StateControlValue::ToFloat(value, ctx);
  // A negative number leaves the current target weight in place; numbers above 1 are cut to 1
  // below.
  if (v < 0.0f) return;
  const float weight = std::min(v, 1.0f);
  // A positive rate of the layer's own wins. Otherwise the rate is a tenth of the distance left:
  // from 0.2 to 0.7 it is 0.05 a step. The distance is taken from the weight at this moment, so
  // running the entry again midway gives a smaller rate.
  const float rate = layer->WeightRate() > 0.0f ? layer->WeightRate() : std::fabs(weight - layer->Weight()) / kWeightSteps;
  layer->SetTargetWeight(weight, rate);
}

void RequestGate(StateControl* ctx, Value value) {
  // Everything that does not read as true closes the gate, values of other types included.
  if (Player* player = pv::PlayerOf(ctx)) player->requestGate = pv::IsTrue(value) ? 1 : 0;
}

// Has three outcomes. With entry 71 true, a nonzero value that is no plain true or false becomes
// the pending graph event; with entry 71 true and a plain true, the pending event stays as it is;
// in all other cases the event is cleared. An entry 71 that is missing or unreadable counts as
// closed.
void GraphRequest(StateControl* ctx, Value value) {
  uint8_t gate = 0;
  const bool gated = ctx->Entry(71).ReadBool(&gate, ctx) && gate != 0;
  if (gated && !pv::IsTruth(value) && value->payload != 0) {
    ctx->work.graphEvent = value->payload;
  } else if (!(gated && pv::IsTrue(value))) {
    ctx->work.graphEvent = 0;
  }
}

void MovementTuning(StateControl* ctx, Value value) {
  if (value->type != kTuningBlockType) return;
  const auto* block = Ptr32<const float>::FromWord(value->payload).Get();
  // Copies as many bytes as movementTuning holds, so the block must be at least that long. A null
  // block keeps the tuning already there.
  if (block != nullptr) std::memcpy(ctx->movementTuning, block, sizeof ctx->movementTuning);
}

// Entry 96 puts every lock into the state its settings ask for, entry 98 with true releases them
// all, and entries 97 and 98 with an index or a list switch just the named ones. Any other
// combination returns before the cache is rebuilt.
void LimbLocks(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  const int16_t entry = value->entryId;
  if (entry == 96 && pv::IsTrue(value) && player->limbLockCount != 0) {
    SetLimbLockStates(ctx, 1, 0, 0);
    for (uint32_t i = 0; i < player->limbLockCount; ++i) {
      GenericLimbLockController* lock = player->limbLocks[i];
      const LimbLockSettings* settings = lock != nullptr ? lock->Settings() : nullptr;
      if (settings == nullptr) continue;
      // Both low bits must be set to engage: flags 0x7 engage the lock, flags 0x1 disengage it.
      // Locks without settings were skipped and keep their state.
      SwitchLock(*player, i, (settings->flags & kEngageSettingsBits) == kEngageSettingsBits);
    }
  } else if (entry == 98 && pv::IsTrue(value)) {
    SetLimbLockStates(ctx, 0, 1, 0);
    for (uint32_t i = 0; i < player->limbLockCount; ++i) SwitchLock(*player, i, false);
  } else if ((entry == 97 || entry == 98) && NamesLocks(value)) {
    const bool engage = entry == 97;
    // Raises just the mark of this operation. The other two keep their values, since locks that
    // are not named are not touched.
    ctx->limbLockStates[engage ? StateControl::kLimbLocksEngaged : StateControl::kLimbLocksReleased] = 1;
    SwitchLocksOf(*player, value, engage);
  } else {
    return;
  }
  // Reached by each branch that switched locks, so the entries that work through the cached
  // pointers see the current set.
  RecacheLimbLocks(*player);
}

// Works on the cached locks alone: slots 0 and 1 are the hands, 2 and 3 the feet. RecacheLimbLocks
// has to have filled a slot before its entries have any effect.
void ReleaseLimbLocks(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  switch (value->entryId) {
    case 85:
    case 86: {
      // An engaged hand lock takes its target of the character '1' or '2'.
      GenericLimbLockController* hand = player->cachedLimbLocks[value->entryId == 85 ? 0 : 1];
      if (pv::UnlessFalse(value) && hand != nullptr && hand->IsEngaged()) {
        hand->HandleLockMessage(value->entryId == 85 ? kFirstHandTarget : kSecondHandTarget, 0);
      }
      break;
    }
    case 88:
      // This entry acts on false, whereas 89 and 90 below are skipped by it.
      if (pv::IsFalse(value)) {
        DisengageCached(*player, 0);
        DisengageCached(*player, 1);
      }
      break;
    case 89:
    case 90:
      if (pv::UnlessFalse(value)) DisengageCached(*player, value->entryId == 89 ? 2 : 3);
      break;
    case 91:
      if (!pv::IsFalse(value)) break;
      for (uint32_t foot : {2u, 3u}) {
        // Unlike the single releases of 89 and 90, this also zeroes the target. Both happen for
        // engaged locks alone, so a foot that is already free keeps its target.
        GenericLimbLockController* lock = player->cachedLimbLocks[foot];
        if (lock == nullptr || !lock->IsEngaged()) continue;
        lock->Disengage();
        lock->SetTarget(Vector3{}, Vector3{});
      }
      break;
    default: break;
  }
}

void TargetTuning(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  const auto* tuning = Ptr32<const MarkupKindTuning>::FromWord(value->payload).Get();
  switch (value->entryId) {
    // For entries 156 and 157 a null tuning keeps the one already set; for 158 and 162 it is
    // stored and so clears the record's tuning.
    case 156: if (tuning != nullptr) player->candidateTarget.tuning = tuning; break;
    case 157: if (tuning != nullptr) player->otherTargets[0].tuning = tuning; break;
    case 158: player->otherTargets[1].tuning = tuning; break;
    case 162: player->otherTargets[2].tuning = tuning; break;
    default: break;
  }
}

void TargetMarkupKind(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || player->instance == nullptr || value->type != StateControlValue::kInt) return;
  const int32_t kind = value->PayloadInt();
  // Kinds of 0 and below leave the whole record as it is, tuning included.
  if (kind <= 0) return;
  TraversalTargetRecord& record = value->entryId == 220 ? player->candidateTarget : player->otherTargets[0];
  record.markupKind = kind;
  // Kind and tuning are replaced together, so the record does not keep the tuning of its former
  // kind.
  record.tuning = GetPlayerJumpSearch().GetMarkupKindTuning(*player->instance, kind);
  // Must follow the tuning lookup, because the jump record is taken from its result. It applies to
  // the candidate alone; the other record gets just its kind and tuning.
  if (value->entryId == 220 && kind == kEdgeStopKind) {
    record.jumpKind = static_cast<uint32_t>(kEdgeStopKind);
    record.jumpRecord = record.tuning;
  }
}

void MarkupSpeedLimit(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  // True asks for the limit to be worked out from the target markup, which may give 0 when no
  // source has one. A float is taken as the limit itself, and a negative one is ignored.
  if (pv::IsTrue(value)) {
    player->markupSpeedLimit = TargetMarkupSpeedLimit(*player);
    return;
  }
  if (!StateControlValue::IsFloatType(value->type)) return;
  const float limit = StateControlValue::ToFloat(value, ctx);
  if (limit >= 0.0f) player->markupSpeedLimit = limit;
}

void TargetAttachHeading(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr || value->type != StateControlValue::kEnum) return;
  TraversalTargetRecord& record = value->entryId == 222 ? player->candidateTarget : player->otherTargets[0];
  const float h = ctx->owner->rotation.z;
  const float m = player->moveHeading;
  // The support's up vector laid flat; on level support (no horizontal part) the own heading.
  const Vector3 up = {player->supportUp.x, player->supportUp.y, 0.0f, 0.0f};
  // Level support has no horizontal direction to take a heading from, so the owner's own heading
  // stands in and cases 418 to 421 then give the same results as 410 to 413.
  const float s = up.IsNearZero() ? h : HeadingOf(up);
  float heading = 0.0f;
  switch (value->payload) {
    // The cases form two groups around a base heading: 410 to 413 use the owner's, 418 to 421 the
    // support's, each as ahead, behind, plus ninety and minus ninety degrees. With h = 0, case 413
    // gives -1.571, which wraps to 4.712.
    case 410: heading = h; break;
    case 411: heading = h + kPi; break;
    case 412: heading = h + kHalfTurn; break;
    case 413: heading = h - kHalfTurn; break;
    case 414: heading = m; break;
    case 418: heading = s; break;
    case 419: heading = s + kPi; break;
    case 420: heading = s + kHalfTurn; break;
    case 421: heading = s - kHalfTurn; break;
    default:
      // Unlisted values use the move heading, brought into one turn by removing whole turns: m =
      // -1 has floor(-0.159) = -1, so one full turn is added and the result is 5.283.
      record.attachHeading = m - kTwoPi * std::floor(m / kTwoPi);
      return;
  }
  record.attachHeading = WrapAngleTwoPi(heading);
}

void TargetAttachOffset(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || value->type != kAttachCaseType) return;
  TraversalTargetRecord& record = value->entryId == 700 ? player->candidateTarget : player->otherTargets[0];
  // The offset is computed from the record's tuning, so the entries that set it (TargetTuning,
  // TargetMarkupKind) must have run first; without one the old offset stays.
  if (record.tuning == nullptr) return;
  Vector3 offset = {};
  ComputeAttachOffset(*player, record, *record.tuning, value->PayloadInt(), &offset);
  record.attachOffset = offset;
}

void CandidateTarget(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || player->instance == nullptr) return;
  if (value->entryId == 121 && value->type == StateControlValue::kEnum && value->payload == kPlatformFromFourth) {
    // Set before the copy, so that the candidate receives the 0.5 too. The copy replaces the whole
    // candidate record, and the attach flag is cleared along with it.
    player->otherTargets[2].parameter = kFourthParameter;
    player->candidateTarget = player->otherTargets[2];
    player->movingPlatformAttach = 0;
    return;
  }
  const Markup* candidate = activity::TargetMarkup(*player);
  if (!pv::IsTrue(value) || candidate == nullptr) return;
  PlayerJumpSearch& targeting = GetPlayerJumpSearch();
  if (value->entryId == 120) {
    // Entry 120 refreshes the target even when the candidate is not active; the activity test
    // below guards entry 121 alone.
    targeting.RefreshTarget(*player->instance);
    return;
  }
  if (!candidate->IsActive()) return;  // 121
  // A markup she is already on is dropped before the new one is acquired; the order matters
  // because both calls work on the same player.
  if (player->markup != nullptr) targeting.DropTarget(*player->instance);
  targeting.AcquireTarget(*player->instance, Vector3{});
}

void MovingPlatformAttach(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr) return;
  if (value->entryId == 136) {
    // Entry 136 sets or clears the flag alone. Entry 169 below can only set it, and also changes
    // the attach mode.
    if (pv::IsTruth(value)) player->movingPlatformAttach = pv::Truth(value) ? 1 : 0;
    return;
  }
  if (!pv::UnlessFalse(value)) return;  // 169
  player->movingPlatformAttach = 1;
  // The current mode moves to slot 1 before slot 0 is overwritten; the other way round both slots
  // would hold the new mode. From {3, 0} this gives {1, 3}, and a second run gives {1, 1}, so the
  // older mode survives one run only.
  ctx->attachMode[1] = ctx->attachMode[0];
  ctx->attachMode[0] = kAttachModeMoving;
}

void LedgeSetUp(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || !pv::IsTruth(value)) return;
  // False does not undo what true did: it drops the support flag and raises ledgeSetup[2], leaving
  // the other setup values and the ledge bytes as they are.
  if (!pv::Truth(value)) {
    player->supportSecondFlag = 0;
    player->ledgeSetup[2] = 1;
    return;
  }
  player->supportSecondFlag = 1;
  for (const uint32_t n : {1u, 2u, 5u}) player->ledgeSetup[n] = 0;
  for (uint8_t& b : player->ledgeBytes) b = 0;
  int32_t kind = 0;
  // Has to come after the loop that zeroes the bytes. The first byte becomes 1 only when entry 213
  // can be read and is 1; if the read fails, kind is still 0.
  player->ledgeBytes[0] = ctx->Entry(kEntryLedgeKind).ReadInt(&kind, ctx) && kind == 1 ? 1 : 0;
}

void CarryAndFlag(StateControl* ctx, Value value) {
  Player* player = pv::PlayerOf(ctx);
  if (player == nullptr || !pv::IsTruth(value)) return;
  if (value->entryId == 248) {
    player->carryByte = pv::Truth(value) ? 1 : 0;
  } else {
    // Changes bit 0x10 alone and leaves the rest of the word, which holds other flags.
    pv::SetBit(player->flagWord, kMarkupFlagBit, pv::Truth(value));
  }
}

}  // namespace zyn::player_properties
