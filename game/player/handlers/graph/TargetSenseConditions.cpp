/*
 * Answers controller conditions about the player's traversal candidates, her combat targets and
 * attacker, the camera and her physics contacts. The helpers resolve a controller to its player,
 * combat state or target and give null when a link is missing, so most predicates begin with that
 * test. Predicates of the form (controller, condition) are handed to StateControl::TestEdge; other
 * handlers cache a truth value for the check or compute it on every call. Handlers differ in
 * whether a missing target returns plain false or still goes through the test and the negate bit,
 * and a negated condition depends on that difference.
 */
#include "game/player/handlers/graph/TargetSenseConditions.h"

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/CombatNpcs.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/senses/SenseWorld.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/reads/PlayerConditionSources.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/world/PlayerSwimWorld.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace target_sense_conditions {

using Cache = StateControlConditionCache;
using Cond = StateControlCondition;

constexpr int16_t kEntryRestartFlight = 150;
// Used when property 150 is absent or not positive.
constexpr float kDefaultFlightFrames = 5.0f;
constexpr float kLandingShareOfFrame = 0.5f;
constexpr uint32_t kTuningReferenceBone = 944;
constexpr uint32_t kTuningSideAngle = 1448;
constexpr int16_t kEntryBandRadius = 231, kEntryBandHeight = 232;
constexpr int16_t kNpcSeizeFlag = 272, kNpcSeizeFlagAlt = 268, kNpcAttackerFlag = 274, kAttackerProperty = 652;
constexpr int16_t kNetSeizeProperty = 669;
constexpr uint32_t kQueryTargetAnswer = 224;
constexpr uint32_t kFlagSetBits = 32, kBitsPerFlagWord = 16;
constexpr float kQuarterTurnDegrees = 90.0f;
constexpr uint16_t kContactMaterialFlag = 0x8000;
constexpr uint16_t kTriangleFlag = 0x800;
constexpr uint8_t kMeshFlagged = 0x1;
constexpr uint32_t kMaxProxyContacts = 64;
constexpr uint32_t kPlayerControllers = 4;

/// Test 0 the value false, 1 true, others false; the negate bit on every result.
bool InlineBool(const Cond* cond, bool value) {
  // The selector picks the wanted value and the negate bit then flips the outcome. For a selector
  // other than 0 or 1 the result is therefore the negate bit alone, whatever the value.
  const int16_t test = cond->Selector();
  return cond->Negate(test == 0 ? !value : test == 1 ? value : false);
}

/// A cached truth value: computed once per check.
template <class Compute>
bool CachedTruth(StateControl* ctx, Cache* cache, Compute compute) {
  // Stores the bare truth, before any test or negate bit, so a caller that honours those must
  // apply them to the returned value.
  if (!StateControl::CacheValid(ctx, cache)) StateControl::FillCache(ctx, cache, compute() ? 1u : 0u);
  return cache->value != 0;
}

Player* PlayerOf(const StateControl* ctx) { return activity::PlayerOf(ctx); }
PlayerCombat* CombatOf(const StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  return player != nullptr ? player->combat.get() : nullptr;
}

/// Candidate record n (1-4); 0 names the committed record.
TraversalTargetRecord* TargetRecord(Player& player, int32_t n) {
  // Record 1 is stored apart from the others, so record 2 is otherTargets[0] and record 4 is
  // otherTargets[2]. Any other number, 0 included, gives null; the committed record has to be read
  // from the player directly.
  if (n == 1) return &player.candidateTarget;
  if (n >= 2 && n <= 4) return &player.otherTargets[n - 2];
  return nullptr;
}

/// The record's markup while its owner handle is empty or live.
Markup* CountedMarkup(const TraversalTargetRecord& record) {
  if (record.markup == nullptr) return nullptr;
  const InstanceHandle& owner = record.markupOwner;
  // An all-zero handle means no owner and lets the markup through; a non-zero one must still
  // resolve.
  if ((owner.slotIndex != 0 || owner.uniqueId != 0) && GetInstance(owner) == nullptr) return nullptr;
  return record.markup;
}

// Accepts null, so callers can test a target for existence and kind at once and dereference it
// after a true answer.
bool IsNpc(Instance* instance) { return instance != nullptr && MeleeNpcOf(instance) != nullptr; }
bool IsDead(Instance& instance) { return GetPlayerConditionSources().IsFlaggedDead(instance); }

// The fallback covers both an instance without a first controller and a controller that does not
// hold the property.
bool NpcProperty(Instance& npc, int16_t entry, bool fallback) {
  StateControl* control = GetCharacterStateControl(&npc, 0);
  uint8_t value = 0;
  if (control == nullptr || !control->GetPropertyBool(entry, &value)) return fallback;
  return value != 0;
}

/// The float of a property of her first controller that holds it.
float FirstControllerFloat(const Player& player, int16_t entry, float fallback) {
  float value = fallback;
  // The lowest-numbered controller that holds the property decides, even if a later one holds a
  // different value.
  for (uint32_t c = 0; c < kPlayerControllers; ++c)
    if (player.GetStateControlFloat(entry, &value, c)) return value;
  return fallback;
}

Instance* Attacker(const StateControl* ctx) {
  PlayerCombat* combat = CombatOf(ctx);
  return combat != nullptr ? GetInstance(combat->attacker) : nullptr;
}

// Sense 1 is the melee sense. A controller whose owner is no player has no combat state here and
// gets null.
Instance* SenseTarget(const StateControl* ctx) {
  PlayerCombat* combat = CombatOf(ctx);
  return combat != nullptr ? combat->GetSenseTarget(1) : nullptr;
}

Vector3 Level(Vector3 v) {
  v.z = 0.0f;
  return v;
}

/// v scaled by the reciprocal-square-root estimate of its length (zero stays zero).
Vector3 ScaledToUnitEstimate(const Vector3& v) {
  const float lengthSquared = Dot3(v, v);
  // A zero vector has no direction and is returned before the reciprocal. Later dot products with
  // it are 0, which the angle tests read as a right angle.
  if (lengthSquared <= 0.0f) return v;
  return activity::Scale(v, InverseSqrtEstimate(lengthSquared));
}

Vector3 Row(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

// Bits count across 16-bit words: bit 19 is bit 3 of word 1, mask 8. Bits from 32 up are refused
// before the array is indexed.
bool FlagBitOfRecord(const TraversalTargetRecord& record, uint32_t bit) {
  if (bit >= kFlagSetBits) return false;
  return (record.flagWords[bit / kBitsPerFlagWord] & (1u << (bit % kBitsPerFlagWord))) != 0;
}

/// Entry 394's value for the seize target.
bool SeizeFlagOf(Instance* s) {
  if (s == nullptr) return false;
  // The NPC test comes first, so an instance with an NPC component never reaches the player rules
  // below.
  if (IsNpc(s)) {
    // The NPC component's reading: never online or while its first flag bit is set.
    if (!GetPlayerNetwork().IsOffline()) return false;
    bool firstFlag = false;
    uint32_t stamp = 0;
    if (!GetPlayerConditionSources().NpcTimedFlag(*s, &firstFlag, &stamp) || firstFlag) return false;
    // Any one of three things suffices: either property set, or a time stamp that still lies ahead
    // of the current time.
    return NpcProperty(*s, kNpcSeizeFlag, false) || NpcProperty(*s, kNpcSeizeFlagAlt, false) ||
           activity::NowMs() < stamp;
  }
  if (MeleePlayerOf(s) == nullptr) return false;
  // For another player the source depends on the network state: property 272 offline, property 669
  // of the first controller online. A missing controller or property reads as false.
  if (GetPlayerNetwork().IsOffline()) {
    uint8_t value = 0;
    ReadCharacterStateBool(s, kNpcSeizeFlag, &value, false);
    return value != 0;
  }
  StateControl* first = GetCharacterStateControl(s, 0);
  uint8_t value = 0;
  return first != nullptr && first->GetPropertyBool(kNetSeizeProperty, &value) && value != 0;
}

// Edge-tracked predicates.
bool CandidateIsTarget(StateControl* ctx, const Cond*) {
  Player* player = PlayerOf(ctx);
  // Two missing markups compare equal, so this also holds when she has neither a candidate markup
  // nor a target.
  return player != nullptr && CountedMarkup(player->candidateTarget) == player->GetTarget();
}
bool DodgeWindowOpen(StateControl* ctx, const Cond*) {
  PlayerCombat* combat = CombatOf(ctx);
  return combat != nullptr && combat->reactions.dodgeState == CombatReactions::kDodgeOpen;
}
bool WeaponFlagA(StateControl* ctx, const Cond*) {
  return PlayerOf(ctx) != nullptr && PlayerCombat::CurrentWeaponModeFlagA(ctx);
}
bool WeaponFlagB(StateControl* ctx, const Cond*) {
  return PlayerOf(ctx) != nullptr && PlayerCombat::CurrentWeaponModeFlagB(ctx);
}
// Maps the entry a condition was reached through to the property entry that all controllers must
// allow. 0 means no mapping, and ControllersAgree then answers false without asking them.
int16_t AgreementEntryOf(int16_t entry) {
  switch (entry) {
    case 360: return 438;
    case 361: return 439;
    case 362: return 442;
    case 364: return 443;
    case 366: return 444;
    case 378: return 461;
    case 379: return 462;
    default: return 0;
  }
}
bool ControllersAgree(StateControl* ctx, const Cond* cond) {
  const int16_t entry = AgreementEntryOf(cond->HandlerEntry());
  return entry != 0 && StateControl::AllControllersAllow(ctx, entry);
}
bool PartnerUnfriendlyNpc(StateControl* ctx, const Cond*) {
  PlayerCombat* combat = CombatOf(ctx);
  Instance* partner = combat != nullptr ? GetInstance(combat->partner) : nullptr;
  // Also rejects a null partner. Past this line combat is known to be non-null, since the partner
  // was taken from it.
  if (!IsNpc(partner)) return false;
  const int32_t theirs = GetPlayerConditionSources().Alliance(*partner);
  return !GetSenseWorld().AreAlliancesFriendly(theirs, combat->player.alliance);
}
bool StatusWordSet(StateControl* ctx, const Cond*) {
  PlayerCombat* combat = CombatOf(ctx);
  return combat != nullptr && combat->statusWord != 0;
}
bool ControllerFlagByte(StateControl* ctx, const Cond* cond) {
  // Entry 644 reads the second flag byte and any other entry the first. The bytes belong to the
  // controller, so no player is needed.
  return ctx->work.conditionFlagBytes[cond->HandlerEntry() == 644 ? 1 : 0] != 0;
}
bool AttackerProperty274(StateControl* ctx, const Cond*) {
  Instance* attacker = Attacker(ctx);
  // The order matters: IsNpc rules out null before the attacker is dereferenced. A dead attacker
  // does not count even if its property is still set.
  return IsNpc(attacker) && !IsDead(*attacker) && NpcProperty(*attacker, kNpcAttackerFlag, false);
}
bool TargetQuery224(StateControl* ctx, const Cond*) {
  // A player's controller asks about her melee sense target and an NPC's about the target it
  // attacks; for any other owner there is no target and the answer is false.
  Instance* target = PlayerOf(ctx) != nullptr ? SenseTarget(ctx)
                     : IsNpc(ctx->owner)      ? GetMeleeNpcs().AttackTarget(*ctx->owner)
                                              : nullptr;
  return target != nullptr && !IsDead(*target) && Instance::Query(target, kQueryTargetAnswer) != 0;
}
bool TargetPointSide(StateControl* ctx, const Cond* cond) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  const Vector3 toTarget = activity::NormalOrZero(activity::Sub(player->targetPoint, ctx->owner->position));
  // m is the cosine of the angle between the target direction and her right axis: 1 straight to
  // the right, -1 straight to the left. A target point at her own position gives 0, which lies on
  // neither side.
  const float m = Dot3(toTarget, activity::RightOf(*ctx->owner));
  return IsOnSideOf(activity::TuningFloat(*player, kTuningSideAngle), m, cond->HandlerEntry() == 370);
}

}  // namespace target_sense_conditions

namespace tsc = target_sense_conditions;

// Adding a quarter turn makes e = -sin(angle), so 30 degrees gives -0.5. The magnitude test first
// discards everything within 0.5 of zero, and the signed comparison then only has to pick the
// side: m = 0.7 is positive, m = -0.7 negative, m = 0.3 neither.
bool IsOnSideOf(float angleDegrees, float m, bool positive) {
  const float e = Cos((angleDegrees + tsc::kQuarterTurnDegrees) * kRadiansPerDegree);
  if (!(std::fabs(m) > std::fabs(e))) return false;
  return positive ? m > e : m < -e;
}

bool Condition_LeaderEntry237(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  StateControl* leader = ctx->leader;
  if (leader == nullptr) return false;
  const ConditionHandler handler = leader->Handlers(237).condition;
  // The leader becomes the controller the handler works on, while cache and condition stay those
  // of the asking controller. Without a leader or a handler for entry 237 the answer is false,
  // whatever the negate bit.
  return handler != nullptr && handler(leader, cache, cond);
}

bool Condition_CandidateMarkupFlags(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  Player* player = tsc::PlayerOf(ctx);
  const int16_t entry = cond->HandlerEntry();
  // Entry 223 reads record 1, 226 record 2, 227 record 3, and any other entry record 4.
  const int32_t n = entry == 223 ? 1 : entry == 226 ? 2 : entry == 227 ? 3 : 4;
  const TraversalTargetRecord* record = player != nullptr ? tsc::TargetRecord(*player, n) : nullptr;
  const Markup* markup = record != nullptr ? tsc::CountedMarkup(*record) : nullptr;
  // A missing markup is passed on as null rather than answered here, so TestTargetFlags decides
  // what its absence means.
  return StateControl::TestTargetFlags(ctx, cache, cond, markup, record != nullptr ? record->parameter : 0.0f);
}

bool Condition_CandidateIsTarget(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &tsc::CandidateIsTarget);
}

bool Condition_CandidateFlightLanding(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Player* player = tsc::PlayerOf(ctx);
  if (player == nullptr) return tsc::InlineBool(cond, false);
  TraversalTargetRecord& candidate = player->candidateTarget;
  // Evaluating this condition changes the candidate: a flight time that has run out is restarted
  // before it is tested. A spent time of 0 therefore becomes 5 by default and does not itself
  // count as a landing at ordinary frame steps.
  if (candidate.remainingFlightTime <= 0.0f) {
    float restart = 0.0f;
    const bool has = ctx->GetPropertyFloat(tsc::kEntryRestartFlight, &restart);
    candidate.remainingFlightTime = has && restart > 0.0f ? restart : tsc::kDefaultFlightFrames;
  }
  // Lands when no more than half a frame step of flight is left: with a step of 1, a remaining 0.4
  // lands and 0.6 does not. Without a live candidate markup there is nothing to land on.
  const bool landing = tsc::CountedMarkup(candidate) != nullptr &&
                       candidate.remainingFlightTime <= activity::FrameStep() * tsc::kLandingShareOfFrame;
  return tsc::InlineBool(cond, landing);
}

bool Condition_LinkedByNetPlayer(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Player* player = tsc::PlayerOf(ctx);
  bool linked = false;
  if (player != nullptr) {
    PlayerList& players = GetPlayerList();
    // Stops at the first player whose network link resolves to her; list slots without an instance
    // are skipped.
    for (uint32_t i = 0; i < players.Count() && !linked; ++i) {
      Instance* other = players.At(i).instance;
      linked = other != nullptr && GetPlayerConditionSources().NetLinkedPlayer(*other) == player;
    }
  }
  return cond->Negate(linked);
}

bool Condition_TargetRecordFlagBit(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Player* player = tsc::PlayerOf(ctx);
  const int16_t entry = cond->HandlerEntry();
  bool set = false;
  if (player != nullptr) {
    // Entry 277 reads the committed record, 276 record 2 and any other entry record 1.
    // TargetRecord is asked only for 1 or 2 here, so its result can be dereferenced.
    const TraversalTargetRecord& record =
        entry == 277 ? player->committedTarget : *tsc::TargetRecord(*player, entry == 276 ? 2 : 1);
    set = tsc::FlagBitOfRecord(record, cond->operand);
  }
  return cond->Negate(set);
}

bool Condition_CameraToBoneAngle(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  // The cache holds the finished answer, not the angle, so a hit returns at once without comparing
  // again.
  if (StateControl::CacheValid(ctx, cache)) return cache->value != 0;
  Player* player = tsc::PlayerOf(ctx);
  Matrix camera, bone;
  // Stays 0 when the player or either matrix is missing, and that 0 is still compared, so a
  // non-negative bound is met.
  float angle = 0.0f;
  if (player != nullptr && GetPlayerConditionSources().CameraMatrix(*ctx->owner, &camera) &&
      GetPlayerSwimWorld().BoneMatrix(*ctx->owner, activity::TuningInt(*player, tsc::kTuningReferenceBone), &bone)) {
    // Both directions are flattened first, so only the horizontal angle between them counts. A
    // direction that points straight up or down flattens to zero and yields 90 degrees.
    const Vector3 c = tsc::ScaledToUnitEstimate(tsc::Level(activity::Negate(tsc::Row(camera, 1))));
    const Vector3 b = tsc::ScaledToUnitEstimate(tsc::Level(tsc::Row(bone, 2)));
    angle = SafeAcos(Dot3(c, b)) * activity::kDegreesPerRadian;
  }
  const bool answer = StateControl::CompareFloat(ctx, cache, cond, angle, StateControl::kCompareAtMost);
  StateControl::FillCache(ctx, cache, answer ? 1u : 0u);
  return answer;
}

bool Condition_DodgeWindowOpen(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &tsc::DodgeWindowOpen);
}
bool Condition_CurrentWeaponFlagA(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &tsc::WeaponFlagA);
}
bool Condition_CurrentWeaponFlagB(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &tsc::WeaponFlagB);
}
bool Condition_AllControllersAgreeEdge(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &tsc::ControllersAgree);
}
bool Condition_PartnerUnfriendlyNpc(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &tsc::PartnerUnfriendlyNpc);
}
bool Condition_CombatStatusWordSet(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &tsc::StatusWordSet);
}
bool Condition_ControllerFlagByte(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &tsc::ControllerFlagByte);
}

bool Condition_SecondTargetYaw(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  if (StateControl::CacheValid(ctx, cache)) return cache->value != 0;
  PlayerCombat* combat = tsc::CombatOf(ctx);
  Instance* target = combat != nullptr ? ResolveCombatTarget(combat->secondTargetRef) : nullptr;
  Matrix camera;
  // Without a target or an active camera this stays false and is cached as such, with no
  // comparison made.
  bool answer = false;
  if (target != nullptr && GetPlayerConditionSources().ActiveCameraMatrix(*ctx->owner, &camera)) {
    const Vector3 f = activity::NormalOrZero(tsc::Level(tsc::Row(camera, 2)));
    const Vector3 u = activity::NormalOrZero(tsc::Level(activity::Sub(target->position, ctx->owner->position)));
    // The z angle of the turn that takes f onto u: both lie on the level, so the turn is
    // about z alone (a half turn for opposite directions).
    const float yaw = FastAtan2(f.x * u.y - f.y * u.x, f.x * u.x + f.y * u.y);
    const int16_t entry = cond->HandlerEntry();
    // Entries from 453 up ignore the side and use the size of the angle; lower ones keep the sign.
    // Independently of that, 452 and 454 compare at least and the others at most.
    const float value = entry >= 453 ? std::fabs(yaw) : yaw;
    const int32_t mode = entry == 452 || entry == 454 ? StateControl::kCompareAtLeast : StateControl::kCompareAtMost;
    answer = StateControl::CompareFloat(ctx, cache, cond, value, mode);
  }
  StateControl::FillCache(ctx, cache, answer ? 1u : 0u);
  return answer;
}

bool Condition_AttackerProperty274(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &tsc::AttackerProperty274);
}

bool Condition_AttackerIsNpc(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // A missing attacker counts as "not an NPC" and still goes through the test, unlike a missing
  // target in Condition_SenseTargetIsNpc.
  return StateControl::TestBool(cond, tsc::IsNpc(tsc::Attacker(ctx)));
}

bool Condition_AttackerProperty652(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* attacker = tsc::Attacker(ctx);
  // Starts as true, so without an attacker the property counts as set.
  uint8_t value = 1;
  if (attacker != nullptr) ReadCharacterStateBool(attacker, tsc::kAttackerProperty, &value, true);
  return StateControl::TestBool(cond, value != 0);
}

bool Condition_SenseTargetIsNpc(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* target = tsc::SenseTarget(ctx);
  // Returns before TestBool, so neither the selector nor the negate bit can make a missing or dead
  // target pass.
  if (target == nullptr || tsc::IsDead(*target)) return false;
  return StateControl::TestBool(cond, tsc::IsNpc(target));
}

bool Condition_SenseTargetHealthAbove(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* target = tsc::SenseTarget(ctx);
  float health = 0.0f;
  // Each step guards the next: IsNpc excludes null before IsDead dereferences the target, and
  // health is read last. Any failure is a plain false that skips the negate bit.
  if (!tsc::IsNpc(target) || tsc::IsDead(*target) || !GetPlayerConditionSources().CurrentHealth(*target, &health)) return false;
  // The comparison is strict: a target at exactly the operand's health does not pass.
  return cond->Negate(StateControlCondition::OperandFloat(cond, ctx) < health);
}

bool Condition_TargetSeizeFlag(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* s = tsc::SenseTarget(ctx);
  if (tsc::PlayerOf(ctx) != nullptr) {
    // A melee victim known from the network takes precedence over her own sense target, which is
    // used only when there is none.
    if (Instance* victim = GetPlayerConditionSources().NetMeleeVictim(*ctx->owner)) s = victim;
  }
  return StateControl::TestBool(cond, tsc::SeizeFlagOf(s));
}

bool Condition_TargetQuery224(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &tsc::TargetQuery224);
}

bool Condition_TargetPointSide(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, &tsc::TargetPointSide);
}

// The condition parameter is unnamed because it is not used: neither a test selector nor a negate
// bit affects this answer.
bool Condition_MeleeTargetInBand(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition*) {
  return tsc::CachedTruth(ctx, cache, [ctx] {
    Player* player = tsc::PlayerOf(ctx);
    PlayerCombat* combat = tsc::CombatOf(ctx);
    Instance* target = combat != nullptr ? ResolveCombatTarget(combat->meleeTargetRef) : nullptr;
    // A resolved target implies a combat state and with it a player, which is why player is
    // dereferenced below without a test of its own.
    if (target == nullptr) return false;
    const float h0 = tsc::FirstControllerFloat(*player, tsc::kEntryBandHeight, 0.0f);
    const float r = tsc::FirstControllerFloat(*player, tsc::kEntryBandRadius, 0.0f);
    // The target must be at least h0 above or below her; a smaller height difference fails. With
    // the property missing, h0 is 0 and any height passes.
    if (std::fabs(ctx->owner->position.z - target->position.z) < h0) return false;
    const Vector3 l = activity::Sub(target->position, ctx->owner->position);
    // Projecting the offset on its own level direction gives the horizontal distance: (3, 4, 10)
    // gives about 5, so a radius of 6 passes. A target straight above gives 0, and a missing
    // radius of 0 never passes.
    const float distance = Dot3(l, tsc::ScaledToUnitEstimate(tsc::Level(l)));
    return r > distance;
  });
}

bool Condition_HostileBeyondCandidate(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Player* player = tsc::PlayerOf(ctx);
  const TraversalTargetRecord* record = player != nullptr ? tsc::TargetRecord(*player, 3) : nullptr;
  const Markup* markup = record != nullptr ? tsc::CountedMarkup(*record) : nullptr;
  Vector3 eye;
  PlayerConditionSources& sources = GetPlayerConditionSources();
  // Returns the negate bit itself instead of calling InlineBool, where test 0 would turn "no
  // markup" into true.
  if (markup == nullptr || !sources.CameraStatePoint(*ctx->owner, &eye)) return cond->Negated();
  // Only the sign of the dot product is used, so the flattened normal need not have unit length.
  const Vector3 d = tsc::Level(markup->GetNormal(static_cast<int32_t>(record->parameter)));
  bool beyond = false;
  const uint32_t rows = GetCombatNpcs().CharacterCount();
  for (uint32_t row = 0; row < rows && !beyond; ++row) {
    Instance* character = player->combat != nullptr ? player->combat->status.FindHostileAtRow(row) : nullptr;
    // Rows without a hostile character and characters not visibly drawn are skipped. Without a
    // combat state every row is empty and the result stays false.
    if (character == nullptr || !sources.IsDrawableVisible(*character)) continue;
    // The side is judged from the camera point: a character counts when the direction from the eye
    // to it leans the same way as the normal. One such character ends the loop.
    beyond = Dot3(activity::NormalOrZero(activity::Sub(character->position, eye)), d) > 0.0f;
  }
  return tsc::InlineBool(cond, beyond);
}

bool Condition_ProxyContactsFlagged(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  const bool flagged = tsc::CachedTruth(ctx, cache, [ctx] {
    ProxyContactRecord contacts[tsc::kMaxProxyContacts];
    const uint32_t n = GetPlayerConditionSources().ProxyContacts(*ctx->owner, contacts, tsc::kMaxProxyContacts);
    // Looks for a contact that breaks the rule. A body needs its material bit, a mesh contact
    // needs either its mesh flag or its triangle flag, and other kinds are not examined. With no
    // contacts at all the answer is true.
    for (uint32_t i = 0; i < n; ++i) {
      const ProxyContactRecord& c = contacts[i];
      if (c.kind == ProxyContactRecord::kBody && (c.bodyMaterial & tsc::kContactMaterialFlag) == 0) return false;
      if (c.kind == ProxyContactRecord::kMesh && (c.meshFlags & tsc::kMeshFlagged) == 0 &&
          (c.triangleFlags & tsc::kTriangleFlag) == 0)
        return false;
    }
    return true;
  });
  // The selector and negate bit are applied outside the cached part, so the cache keeps the plain
  // truth.
  return tsc::InlineBool(cond, flagged);
}

bool Condition_InFrontOfSenseTarget(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* s = tsc::SenseTarget(ctx);
  if (s == nullptr) return false;
  Matrix world;
  s->GetWorldMatrix(world);
  // The target's front is taken as the negated row 1 of its world matrix.
  const Vector3 f = tsc::ScaledToUnitEstimate(activity::Negate(tsc::Row(world, 1)));
  const Vector3 d = tsc::ScaledToUnitEstimate(activity::Sub(ctx->owner->position, s->position));
  // The operand is the half angle of a cone around the target's front: 60 degrees needs a dot
  // product of at least about 0.5. The comparison runs on cosines, which fall as the angle grows,
  // hence the cosine of the limit on the smaller side.
  return Cos(StateControlCondition::OperandFloat(cond, ctx) * kRadiansPerDegree) <= Dot3(d, f);
}

}  // namespace zyn
