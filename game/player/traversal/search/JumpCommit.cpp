/*
 * Prepares the query for the player's jump search and turns its outcome into her target record.
 * ReaimJump joins the steps: it builds the query from tuning and player state, looks for a target,
 * solves the flight, tests its path, and writes either a committed or a free jump into the
 * candidate record. A record holds its velocity both in the frame of its heading and in the world,
 * so its rotation must be set first. Fields that name the target are written only with authority.
 * Take-off kind, attach offset and damped support velocity are separate calculations on the same
 * player state.
 */
#include "game/player/traversal/search/JumpCommit.h"

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/world/markup/Markup.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/statecontrol/PlayerStateControl.h"

namespace zyn {

namespace jump_commit {

// Markup flags and types of the take-off choice.
constexpr uint32_t kMovingLedgeFlag = 0x40000000u;
constexpr uint32_t kMovingTakeOffFlags = 0x20808000u;
constexpr uint32_t kFlaggedTakeOffFlags = 0x30000u;
constexpr int32_t kLedgeTargetKind = 2;
constexpr int32_t kMovingTargetKind = 5;
constexpr int32_t kClimbOutFromMovingLedge = 2;
// Compared one by one with the markup's signed type byte; a match with any of them gives the grab
// take-off.
constexpr int8_t kGrabTypes[] = {1, 6, 4, 9, 16, 7};  // ledge, horizontal pole, pole, ladder, pillar, zipline

// Attach cases.
constexpr int32_t kCaseStoredOffset = 1;
constexpr int32_t kCaseTrackedMatrix = 2;
constexpr int32_t kCaseVelocityOnly = 3;
constexpr int32_t kCaseTuningPlusVelocity = 4;
constexpr int32_t kCaseTuningPlusFlatVelocity = 5;
constexpr int32_t kCaseAttachDirection = 6;
constexpr int32_t kCaseVelocityOnlyToo = 8;

// Slightly below zero instead of zero, so the query's gravity still points down and can be divided
// by.
constexpr float kNearZeroGravity = -0.001f;
constexpr float kJumpDegreesToRadians = 0.017453292f;
// A squared speed: a markup counts as moving above 0.1.
constexpr float kMovingMarkupSpeedSquared = 0.01f;
constexpr float kSupportSpeedFloor = 1.0f;
constexpr float kJumpQuarterTurn = 1.5707964f;
// Published together with the ground distance below when a jump has no target, so that readers do
// not see the values of an earlier one.
constexpr float kNoTargetNodeDifference = -1000.0f;
constexpr float kNoTargetGroundDistance = 1000.0f;
// Takes the place of a segment number in an exclusion and stands for all segments.
constexpr int32_t kWholeMarkup = -1;
constexpr const char* kNodeDifferenceVariable = "markup_attachrnodediff";
constexpr const char* kGroundDistanceVariable = "markup_attachdistfromground";

Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector3 Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
// For a unit quaternion the conjugate is the inverse, so this takes a world vector into the
// rotated frame.
Vector3 Conjugated(const Quaternion& q, const Vector3& v) {
  return QuaternionRotate(Quaternion{-q.x, -q.y, -q.z, q.w}, v);
}
Quaternion HeadingRotation(float heading) { return Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, heading); }

// The player has authority over her records without a replicated object or on its master copy.
bool HasAuthority(const Player& player) { return player.instance == nullptr || player.instance->IsNetMaster(); }

InstanceHandle OwnerHandle(const Markup* markup) {
  return markup != nullptr && markup->owner != nullptr ? markup->owner->handle : InstanceHandle{0, 0};
}
// An unset handle passes, because markup without an owner has nothing that could disappear. Only a
// handle that was set and no longer finds its instance fails.
bool HandleEmptyOrLive(InstanceHandle handle) { return !handle.IsSet() || GetInstance(handle) != nullptr; }

// The current target: the markup she holds while its owner is still there.
const Markup* CurrentTarget(const Player& player) {
  return player.markup != nullptr && HandleEmptyOrLive(player.markupOwner) ? player.markup : nullptr;
}

void SetSupport(TraversalTargetRecord& record, const SupportReference* support, bool keepStale) {
  if (support == nullptr) {
    record.support = {};
    return;
  }
  // There are three outcomes: a live support is stored, a stale one either leaves the record's
  // previous support alone or clears the handle and keeps the matrix index, and a null pointer
  // clears everything.
  const bool live = support->handle.IsSet() && GetInstance(support->handle) != nullptr;
  if (live) {
    record.support = *support;
  } else if (!keepStale) {
    record.support = {{0, 0}, support->matrixIndex};
  }
}

// The tracked matrix's velocity over the last frame, in the instance's frame with y flipped,
// when it moves faster than 1; else the tuning offset stays.
bool TrackedMatrixOffset(const Player& player, Vector3* out) {
  const TransformComponent* transform = TransformComponent::Of(player.instance);
  const int32_t index = player.data.I32(PlayerRecordField::kTrackedMatrix);
  // Both frames' matrices are needed for a difference, and the index comes from data, so its range
  // is checked before either array is read.
  if (transform == nullptr || transform->current == nullptr || transform->previous == nullptr || index < 0 ||
      static_cast<uint32_t>(index) >= transform->matrixCount) {
    return false;
  }
  const float* now = transform->current[index].m[3];
  const float* before = transform->previous[index].m[3];
  const float step = GetShellNeighbour().FrameTime();
  // A frame of no length gives no velocity; the caller's offset stays as it was.
  if (step <= 0.0f) return false;
  // Distance over frame time: 2 units in 0.02 is a speed of 100.
  const Vector3 u = {(now[0] - before[0]) / step, (now[1] - before[1]) / step, (now[2] - before[2]) / step, 0.0f};
  // Comparing the square with 1 is the same as comparing the speed with 1, without a root.
  if (u.LengthSquared() <= 1.0f) return false;
  *out = Conjugated(player.instance->GetRotationQuaternion(), u);
  out->y = -out->y;
  return true;
}

}  // namespace jump_commit

int32_t GetTakeOffKind(const Player& player, const Markup* markup) {
  using namespace jump_commit;
  if (markup == nullptr) return player.data.I32(PlayerRecordField::kTakeOffDefault);
  const int32_t kind = player.candidateTarget.targetKind;
  const uint32_t flags = markup->flags;
  // A ledge of this kind counts as moving only if target kind, markup flag, climb-out code and
  // platform attachment all agree.
  const bool movingLedge = kind == kLedgeTargetKind && (flags & kMovingLedgeFlag) != 0 &&
                           player.ledgeClimbOutCode == kClimbOutFromMovingLedge && player.movingPlatformAttach == 1;
  // The order of the tests is the priority: a markup with both a moving and a plain take-off flag
  // gets the moving kind, and its type is looked at only when neither applies.
  if (movingLedge || kind == kMovingTargetKind || (flags & kMovingTakeOffFlags) != 0) {
    return player.data.I32(PlayerRecordField::kTakeOffMoving);
  }
  if ((flags & kFlaggedTakeOffFlags) != 0) return player.data.I32(PlayerRecordField::kTakeOffFlagged);
  const int8_t type = markup->GetTypeByte();
  for (const int8_t grab : kGrabTypes) {
    if (type == grab) return player.data.I32(PlayerRecordField::kTakeOffGrab);
  }
  return player.data.I32(PlayerRecordField::kTakeOffDefault);
}

int32_t GetCandidateTakeOffKind(const Player& player) {
  using namespace jump_commit;
  const TraversalTargetRecord& candidate = player.candidateTarget;
  // A candidate whose owner is gone is passed on as null and gets the default kind, so its markup
  // is never read.
  return GetTakeOffKind(player, HandleEmptyOrLive(candidate.markupOwner) ? candidate.markup : nullptr);
}

bool ComputeAttachOffset(const Player& player, const TraversalTargetRecord& record, const MarkupKindTuning& tuning,
                         int32_t attachCase, Vector3* out) {
  using namespace jump_commit;
  *out = {tuning.offset[0], tuning.offset[1], tuning.offset[2], 0.0f};
  // These four cases use the body velocity even when the tuning lets the case choose the offset.
  const bool velocityCase = attachCase == kCaseVelocityOnly || attachCase == kCaseTuningPlusVelocity ||
                            attachCase == kCaseTuningPlusFlatVelocity || attachCase == kCaseVelocityOnlyToo;
  if ((tuning.flags & MarkupKindTuning::kCaseChoosesOffset) != 0 && !velocityCase) {
    if (attachCase == kCaseStoredOffset) {
      *out = record.attachOffset;
    } else if (attachCase == kCaseTrackedMatrix) {
      // The result can be ignored: on failure the tuning offset set at the top is still in place.
      TrackedMatrixOffset(player, out);
    } else if (attachCase == kCaseAttachDirection) {
      const Vector3& d = player.attachDirection;
      // The sign turns the direction so that its z part is not negative. With offset[1] 10, a
      // direction of (0.6, 0, -0.8) becomes (-6, 0, 8).
      const float sign = d.z < 0.0f ? -1.0f : 1.0f;
      *out = {tuning.offset[1] * d.x * sign, -tuning.offset[1] * d.y * sign, tuning.offset[1] * d.z * sign, 0.0f};
    }
    // A case that matches none of the branches keeps the plain tuning offset.
    return true;
  }
  // The body velocity is scaled and its y negated, the same convention TrackedMatrixOffset uses
  // for its result.
  Vector3 b = Scale(player.forceTable.GetBodyVelocity(PlayerForceTable::kFramePlayer), player.supportVelocityScale);
  b.y = -b.y;
  b.w = 0.0f;
  if (attachCase == kCaseTuningPlusFlatVelocity) {
    b.z = 0.0f;
    *out = Add(*out, b);
  } else if (attachCase == kCaseTuningPlusVelocity) {
    *out = Add(*out, b);
  } else {
    *out = b;
  }
  return true;
}

void SetVelocityFromLocal(TraversalTargetRecord& record, const Vector3& local, const Vector3& base,
                          const Quaternion& rotation) {
  using namespace jump_commit;
  // Local velocities carry y with the opposite sign, so it is flipped before any rotation.
  const Vector3 flipped = {local.x, -local.y, local.z, local.w};
  // Both fields describe the same motion. At heading 0, local (0, -300, 200) on a support moving
  // (50, 0, 0) gives (50, 300, 200) in each; at other headings they differ by the rotation.
  record.candidateVelocity = Add(flipped, Conjugated(rotation, base));
  record.worldVelocity = Add(base, QuaternionRotate(rotation, flipped));
}

void SetVelocityFromWorld(TraversalTargetRecord& record, const Vector3& world, const Vector3& support,
                          const Quaternion& rotation) {
  using namespace jump_commit;
  // The world velocity needs no flip of y; flight and support are turned into the heading's frame
  // separately and added.
  record.candidateVelocity = Add(Conjugated(rotation, world), Conjugated(rotation, support));
  record.worldVelocity = Add(world, support);
}

void BuildJumpQuery(const Player& player, JumpQuery* query, const MarkupKindTuning& tuning, const Vector3& facing,
                    const Vector3& direction, float heading, const Vector3& start, uint8_t retry,
                    const Markup* target, uint16_t callerWord) {
  using namespace jump_commit;
  JumpQuery& q = *query;
  q.owner = player.instance;
  q.startMatrixIndex = tuning.startMatrixIndex;
  q.startHeight = tuning.startHeight;
  q.startBackOffset = tuning.startBackOffset;
  q.startSideOffset = tuning.startSideOffset;
  q.callerWord = callerWord;
  q.retry = retry;

  // Without an instance the matrix stays zero, the axes below normalize to zero, and the back and
  // side offsets have no effect.
  Matrix root = {};
  if (player.instance != nullptr) player.instance->GetWorldMatrix(root);
  Vector3 s = start;
  if (tuning.startKind == MarkupKindTuning::kStartAtPosition) {
    const TransformComponent* transform = TransformComponent::Of(player.instance);
    // Index 0 is left out along with negative ones, so only a matrix past the first moves the
    // start.
    if (tuning.startMatrixIndex > 0 && transform != nullptr && transform->current != nullptr &&
        static_cast<uint32_t>(tuning.startMatrixIndex) < transform->matrixCount) {
      const float* at = transform->current[tuning.startMatrixIndex].m[3];
      // Adds the matrix's offset from the root, not its position: start (100, 0, 0), root (90, 0,
      // 0) and matrix (90, 0, 120) give (100, 0, 120).
      s = Add(s, {at[0] - root.m[3][0], at[1] - root.m[3][1], at[2] - root.m[3][2], 0.0f});
    }
  } else if (tuning.startKind == MarkupKindTuning::kStartAtAttachPoint) {
    // Without a held target the start passed in is kept; the candidate kind below falls back the
    // same way.
    if (CurrentTarget(player) != nullptr) s = player.attachPoint;
  } else if (tuning.startKind == MarkupKindTuning::kStartAtCandidate) {
    const TraversalTargetRecord& candidate = player.candidateTarget;
    if (candidate.markup != nullptr && HandleEmptyOrLive(candidate.markupOwner)) s = candidate.point;
  }
  // Height is added along world z, while the back and side offsets follow the instance's axes, so
  // it does not tilt with her.
  s.z += tuning.startHeight;
  Vector3 back = {root.m[1][0], root.m[1][1], root.m[1][2], 0.0f};
  Vector3 side = {root.m[0][0], root.m[0][1], root.m[0][2], 0.0f};
  back.NormalizeOrZero();
  side.NormalizeOrZero();
  s = Add(s, Scale(back, -tuning.startBackOffset));
  s = Add(s, Scale(side, tuning.startSideOffset));
  // The direction is not normalized, so the shift grows with its length. ReaimJump passes the
  // support velocity here.
  if (tuning.directionBias > 0.0f) s = Add(s, Scale(direction, tuning.directionBias));
  q.start = s;

  q.facing = {facing.x, -facing.y, facing.z, 0.0f};
  q.direction = direction;
  // The tuning's flag overrides the force table; otherwise a gravity of 0 in the table is replaced
  // by the default.
  if ((tuning.queryFlags & MarkupKindTuning::kNearZeroGravity) != 0) {
    q.gravity = kNearZeroGravity;
  } else {
    const float gravity = player.forceTable.GetForce(PlayerForceTable::kGravitySlot, PlayerForceTable::kFrameWorld).z;
    q.gravity = gravity != 0.0f ? gravity : kDefaultGravity;
  }
  q.moveHeading = player.moveHeading;
  q.givenHeading = heading;
  q.searchValue1 = tuning.searchValue1;
  q.searchValue2 = static_cast<float>(tuning.searchValue2);
  // Tuning holds degrees and the query radians: 45 becomes about 0.785.
  q.searchAngle1 = tuning.searchAngle1 * kJumpDegreesToRadians;
  q.searchAngle2 = static_cast<float>(tuning.searchAngle2) * kJumpDegreesToRadians;
  q.searchBlock = tuning.searchBlock;
  // A negative limit in the tuning means that the player's own data supplies it.
  const int32_t limit = tuning.searchLimit >= 0
                            ? tuning.searchLimit
                            : StateControlValue::Truncate(player.data.F32(PlayerRecordField::kJumpSearchLimit));
  q.searchLimit = static_cast<int16_t>(limit);
  q.tuningWords[0] = tuning.queryWords[0];
  q.tuningWords[1] = tuning.queryWords[1];
  q.tuning = &tuning;
  q.tuningByte = tuning.queryByte;
  q.flagA = (tuning.queryFlags & MarkupKindTuning::kQueryFlagA) != 0 ? 1 : 0;
  q.flagB = (tuning.queryFlags & MarkupKindTuning::kQueryFlagB) != 0 ? 1 : 0;

  // Cleared first, so a query used again does not carry old exclusions.
  q.exclusions.clear();
  const Markup* current = CurrentTarget(player);
  if (current != nullptr && (tuning.queryFlags & MarkupKindTuning::kKeepCurrentTarget) == 0) {
    const bool whole = (tuning.queryFlags & MarkupKindTuning::kExcludeWholeCurrent) != 0;
    // Either the whole markup or just the segment she is on is excluded; truncating the parameter
    // gives that segment, 3.7 becoming 3.
    q.exclusions.push_back({current, whole ? kWholeMarkup : StateControlValue::Truncate(player.attachParameter)});
  }
  const Markup* last = player.lastAttachedMarkup;
  // One flag excludes the last attached markup in any case, the other only while she holds no
  // target.
  if (last != nullptr && ((tuning.queryFlags & MarkupKindTuning::kExcludeLastAttached) != 0 ||
                          ((tuning.queryFlags & MarkupKindTuning::kExcludeLastWithoutTarget) != 0 && current == nullptr))) {
    q.exclusions.push_back({last, kWholeMarkup});
  }
  // A retry adds to the exclusions above rather than replacing them, and a markup may then be
  // listed twice.
  if (retry != 0) {
    if (target != nullptr && (tuning.reaimFlags & MarkupKindTuning::kRetryExcludesTarget) != 0) {
      q.exclusions.push_back({target, kWholeMarkup});
    }
    if (last != nullptr && (tuning.reaimFlags & MarkupKindTuning::kRetryExcludesLastAttached) != 0) {
      q.exclusions.push_back({last, kWholeMarkup});
    }
  }
}

void PublishMarkupAttachVariables(const Player& player, float nodeDifference, float groundDistance) {
  using namespace jump_commit;
  if (player.instance == nullptr) return;
  VariableRef::MakeInstanceVariable(*player.instance, kNodeDifferenceVariable).SetFloat(nodeDifference);
  VariableRef::MakeInstanceVariable(*player.instance, kGroundDistanceVariable).SetFloat(groundDistance);
}

void SetFromJumpResult(Player& player, TraversalTargetRecord& record, const JumpSearchResult& result,
                       const Vector3& flightVelocity, const Vector3& supportVelocity, const SupportReference* support,
                       const MarkupKindTuning* tuning) {
  using namespace jump_commit;
  const bool authority = HasAuthority(player);
  // Heading, rotation and velocities are written on every copy, but markup, owner, point,
  // parameter and target kind only with authority; elsewhere those keep the values they had.
  record.flagByte = result.flagByte;
  record.heading = result.heading;
  record.rotation = HeadingRotation(result.heading);
  if (authority) {
    record.markup = result.markup;
    record.markupOwner = OwnerHandle(result.markup);
  }
  // A negative time means the result has none, and the record keeps its own.
  if (result.flightTime >= 0.0f) record.flightTime = result.flightTime;
  record.placementB = result.placementA;
  record.placementA = result.placementB;
  if (authority) record.point = Add(result.pointParts[0], result.pointParts[1]);
  record.direction = result.direction;
  if (authority) record.parameter = result.parameter;
  // Looks at the record's markup, which without authority may not be the result's. The owner is
  // checked before the velocity is read.
  record.movingMarkup = record.markup != nullptr && HandleEmptyOrLive(record.markupOwner) &&
                                record.markup->velocity.LengthSquared() > kMovingMarkupSpeedSquared
                            ? 1
                            : 0;
  if (player.stateControl != nullptr) {
    // Has to happen before the target kind is overwritten below, or the previous kind would be
    // lost.
    if (StateControl* first = player.stateControl->Controller(0)) first->previousTargetKind = record.targetKind;
  }
  if (authority) record.targetKind = result.targetKind;
  record.commitTime = GetShellNeighbour().GameClockMs();
  record.word = result.word;
  player.grabOffset = result.grabOffset;
  // Uses the rotation set from the result's heading above, so it cannot move ahead of that.
  SetVelocityFromWorld(record, flightVelocity, supportVelocity, record.rotation);
  // A stale support leaves the earlier one in the record, whereas a free jump clears its handle.
  SetSupport(record, support, true);
  record.supportVelocity = supportVelocity;
  record.jumpKind = TraversalTargetRecord::kJumpKindCommitted;
  record.jumpRecord = tuning;
  record.worldPosition = result.worldPosition;
  record.distanceFromGround = result.distanceFromGround;
  record.attachNodeDifference = result.attachNodeDifference;
  record.commitHeading = player.instance != nullptr ? player.instance->rotation.z : 0.0f;
  if (tuning != nullptr && (tuning->queryFlags & MarkupKindTuning::kPublishMarkupVariables) != 0) {
    PublishMarkupAttachVariables(player, result.attachNodeDifference, result.distanceFromGround);
  }
  if (player.instance != nullptr) record.playerPosition = player.instance->position;
}

void SetFreeJump(Player& player, TraversalTargetRecord& record, const JumpSearchResult& result, float heading,
                 const Vector3& localVelocity, const Vector3& supportVelocity, const SupportReference* support,
                 bool publish) {
  using namespace jump_commit;
  // With authority nothing of the old target survives; without it, the markup fields this function
  // does not touch remain.
  if (HasAuthority(player)) record = TraversalTargetRecord{};
  record.flightTime = 0.0f;
  record.heading = heading;
  record.rotation = HeadingRotation(heading);
  // The velocity arrives in the heading's frame, so the rotation has to be stored first.
  SetVelocityFromLocal(record, localVelocity, supportVelocity, record.rotation);
  SetSupport(record, support, false);
  record.supportVelocity = supportVelocity;
  record.jumpKind = TraversalTargetRecord::kJumpKindNone;
  record.jumpRecord = nullptr;
  record.worldPosition = result.worldPosition;
  record.distanceFromGround = result.distanceFromGround;
  record.placementA = result.placementA;
  record.placementB = result.placementA;
  if (publish) PublishMarkupAttachVariables(player, kNoTargetNodeDifference, kNoTargetGroundDistance);
}

bool ReaimJump(Player& player, const MarkupKindTuning& tuning, Vector3& velocity, const Vector3& supportVelocity,
               float heading, const Vector3& start, bool retry, const Markup* target) {
  if (player.instance == nullptr) return false;
  Instance& instance = *player.instance;
  JumpSearchResult result;
  JumpQuery query;
  // The velocity serves as the facing and the support velocity as the direction of the query.
  BuildJumpQuery(player, &query, tuning, velocity, supportVelocity, heading, start, retry ? 1 : 0, target, 0);
  PlayerJumpSearch& search = GetPlayerJumpSearch();
  TraversalTargetRecord& candidate = player.candidateTarget;
  if (search.FindJumpTarget(instance, query, result)) {
    result.targetKind = 0;
    search.SolveJumpFlight(instance, result, start, supportVelocity, &tuning);
    // The flight must be solved first, since this tests the path it produced. A blocked path is
    // handled like a search that found nothing.
    if (!search.IsJumpPathBlocked(result.flight, instance, {}, true)) {
      SetFromJumpResult(player, candidate, result, result.flight.velocity, supportVelocity, nullptr, &tuning);
      SetVelocityFromLocal(candidate, result.flight.velocity, supportVelocity, candidate.rotation);
      // The caller's velocity is replaced only when a target was committed; on both failing ways
      // out it is unchanged.
      velocity = candidate.candidateVelocity;
      return true;
    }
  }
  // A failed retry leaves the candidate record untouched, while a failed first attempt goes on to
  // write a free jump. Both return false, which means no target, not that nothing was written.
  if (retry) return false;
  search.RefreshTarget(instance);
  SetFreeJump(player, candidate, result, heading, velocity, supportVelocity, nullptr, true);
  return false;
}

Vector3 GetDampedSupportVelocity(Player& player, const SupportReference& support, float heading,
                                 const Vector3& movement, bool damp) {
  using namespace jump_commit;
  Vector3 o = player.instance != nullptr ? GetPlayerJumpSearch().GetSupportVelocity(*player.instance, support)
                                         : Vector3{};
  // Speeds up to 1 count as standing still, so slight movement of the support adds nothing to the
  // jump.
  if (o.Length() <= kSupportSpeedFloor) o = {};
  if (!damp || o.IsNearZero()) return o;
  const float a = player.data.F32(PlayerRecordField::kSupportDampAlong);
  const float b = player.data.F32(PlayerRecordField::kSupportDampAcross);
  // The product decides, so two factors of 1 skip the split into axes.
  if (a * b < 1.0f) {
    // Each axis is scaled by its factor and then used both in the dot product and as the
    // direction, so the factor acts squared: 0.5 leaves 25 of a speed of 100.
    const Vector3 f = Scale(RotateVectorAboutZ({0.0f, -1.0f, 0.0f, 0.0f}, heading), a);
    const Vector3 s = Scale(RotateVectorAboutZ(RotateVectorAboutZ({0.0f, -1.0f, 0.0f, 0.0f}, heading), kJumpQuarterTurn), b);
    // The axes are flat, so the sum would lose the vertical part; it is saved and put back.
    const float z = o.z;
    o = Add(Add(Scale(s, Dot3(o, s)), Scale(f, Dot3(o, f))), {0.0f, 0.0f, z, 0.0f});
  }
  const float c = player.data.F32(PlayerRecordField::kSupportDampMoveAlong);
  const float e = player.data.F32(PlayerRecordField::kSupportDampMoveAcross);
  const Vector3 flat = {movement.x, movement.y, 0.0f, 0.0f};
  // The second pass works on the already damped velocity, along and across her movement, and is
  // skipped without flat movement because there is then no axis.
  if (c * e < 1.0f && !flat.IsNearZero()) {
    Vector3 m = flat;
    m.NormalizeOrZero();
    Vector3 n = Cross(m, {0.0f, 0.0f, 1.0f, 0.0f});
    m = Scale(m, c);
    n = Scale(n, e);
    const float z = o.z;
    o = Add(Add(Scale(n, Dot3(o, n)), Scale(m, Dot3(o, m))), {0.0f, 0.0f, z, 0.0f});
  }
  const float vertical = player.data.F32(PlayerRecordField::kSupportDampVertical);
  // Applied once, not squared: 0.5 turns 80 into 40. Factors of 1 and above change nothing, so
  // this can only damp.
  if (vertical < 1.0f) o.z *= vertical;
  return o;
}

}  // namespace zyn
