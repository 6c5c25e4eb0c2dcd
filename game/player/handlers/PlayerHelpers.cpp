/*
 * Gathers handlers for wall crawling, attaching, falling and swimming, with the small helpers they
 * and other player code build on. The handlers reach the player through the state control and do
 * nothing when there is none; most write their results to her fields, where later steps pick them
 * up. The attach handler is the longest path: it picks a target by her speed, lets the jump search
 * try it, then copies the chosen candidate into a snapshot for the network. The helpers cover
 * reach tests, byte packing, a growable array of raw elements, and stick side tracking.
 */
#include "game/player/handlers/PlayerHelpers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/locomotion/SprintStamina.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/services/network/PlayerLedgeNetwork.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace player_helpers {

using namespace activity;

/// Entry 220's launch kind that keeps the launch heading; entry 393 asks for the detach.
constexpr int16_t kEntryLaunchKind = 220;
constexpr int32_t kKeepLaunchHeading = 104;
constexpr int16_t kEntryDetachRequested = 393;
constexpr const char* kDetachEvent = "DetachFromWallCrawl";
/// Milliseconds to 30 Hz frames.
constexpr float kGameMsToFrames = 0.03f;
/// Tuning: the hang depth (16-bit), the reach distance and reach height (16-bit).
constexpr uint32_t kHangDepth = 1170, kReachDistance = 2240, kReachHeight = 2406;
/// The ledge kind whose grab point may hang below her, and the slack it gets.
constexpr uint32_t kGrabBelowKind = 0x40000000;
constexpr float kGrabSlack = 5.0f;
/// An axis counts for ParameterAlongLine above this magnitude.
constexpr float kAxisFloor = 0.1f;
/// The byte packing's scale, the crossing band, and the byte range of an angle.
constexpr float kByteScale = 127.0f;
constexpr int32_t kCrossingBand = 100;
constexpr float kAngleByteLimit = 127.0f;

/// Entry 63's targets: the normal and the fast one, the speed threshold, and the attach kind
/// tried without a normal target.
constexpr int16_t kEntryNormalTarget = 159, kEntryFastTarget = 160, kEntrySpeedThreshold = 161;
constexpr int32_t kDefaultAttachKind = 56;
/// The entry and value StateSetsProperty91To3 looks for.
constexpr int16_t kEntryStateSetsThree = 91;
constexpr uint32_t kStateSetsThreeValue = 3;

// Her velocity over the last frame step in her own frame (rows right, backward, up), its y
// raised to her body's when that is larger.
Vector3 LocalVelocity(const Player& player, const Instance& owner) {
  const float step = FrameStep();
  Vector3 v = Sub(owner.position, owner.previousPosition);
  // Without a frame step the plain displacement stands, which avoids a division by zero.
  if (step > 0.0f) v = Scale(v, 1.0f / step);
  // The y axis points backward, so moving forward at 5 gives a y of -5.
  const Vector3 right = RightOf(owner), back = Negate(ForwardOf(owner)), up = UpOf(owner);
  Vector3 local = {Dot3(v, right), Dot3(v, back), Dot3(v, up), 0.0f};
  const float bodyY = player.forceTable.GetBodyVelocity(PlayerForceTable::kFramePlayer).y;
  // Since forward is negative, the larger y is the slower forward speed: -5 from her positions and
  // -3 from her body give -3.
  if (bodyY > local.y) local.y = bodyY;
  return local;
}

/// The stick side's slot in the tracker's stamps.
uint32_t SideSlot(int32_t side) { return side == PlayerHelpers::StickSideTracker::kLeft ? 0u : 1u; }
/// Entry 233's decay of the swim drive; drives below this do nothing.
constexpr int16_t kEntrySwimDecay = 233;
constexpr float kSwimDriveFloor = 0.000001f;
constexpr const char* kSwimBoostReason = "Swim Process: Forward Stroke Boost";

bool DetachRequested(StateControl* ctx, const StateControlCondition*) {
  // An entry without a value counts as no request.
  return ReadBool(ctx, kEntryDetachRequested, false);
}

}  // namespace player_helpers

using namespace player_helpers;

void WallCrawl_Exit(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  // Leaving the crawl restarts the slow motion clock with an empty accumulator, so time spent
  // crawling does not count towards it.
  ctx->work.slowMotionStart = NowMs();
  ctx->work.slowMotionAccumulator = 0;
  // Records the height at which she left the wall; the fall handler raises the other mark, so the
  // two stay independent.
  player->heightMarks[1] = ctx->owner->position.z;
  player->wallCrawlMotion = {};
}

void WallCrawl_Detach(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  // The launch heading follows her current rotation except for the launch kind that keeps the one
  // already stored.
  if (ReadInt(ctx, kEntryLaunchKind, 0) != kKeepLaunchHeading) player->launchHeading = ctx->owner->rotation.z;
  if (LedgeActivityState* ledge = GetLedgeState(ctx)) ledge->linkedAnimationFlags[0] = ledge->linkedAnimationFlags[1] = 0;
  player->ReleaseLinkedInstance();
  // Broadcast last, once the flags are cleared and the linked instance has been released.
  if (EventManager* events = GetEventManager()) events->BroadcastByName(kDetachEvent, ctx->owner, 0, nullptr, 0);
}

bool WallCrawl_IsDetachRequested(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  // The edge logic and its cache belong to TestEdge; this only supplies the plain test for the
  // request.
  return StateControl::TestEdge(ctx, cache, cond, &DetachRequested);
}

void Timer_StartFrameClock_Exit(StateControl* ctx) {
  if (SprintStamina* sprint = GetSprintStamina(ctx)) {
    // Kept as a fractional frame count: 2500 ms gives 75 frames and 2510 ms gives 75.3.
    sprint->exitFrame = static_cast<float>(GetShellNeighbour().GameClockMs()) * kGameMsToFrames;
  }
}

void Attach_ChooseTargetBySpeed_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  PlayerJumpSearch& search = GetPlayerJumpSearch();
  bool attached = false;
  // The threshold entry decides the path. Without it her speed plays no part: the normal target is
  // tried if it has a value, and otherwise the default attach kind.
  if (!HasValue(ctx, kEntrySpeedThreshold)) {
    attached = HasValue(ctx, kEntryNormalTarget)
                   ? search.TryAttachFromCandidates(*ctx->owner, ReadInt(ctx, kEntryNormalTarget, 0))
                   : search.TryAttachOfKind(*ctx->owner, kDefaultAttachKind);
  } else {
    // Without a value entry 159 reads 0, which names no target.
    int32_t target = ReadInt(ctx, kEntryNormalTarget, 0);
    if (target == 0) return;
    const float threshold = ReadFloat(ctx, kEntrySpeedThreshold, 0.0f);
    // Negating y gives her forward speed, so a threshold of 4 with a y of -5 picks the fast
    // target. A forward speed equal to the threshold keeps the normal one.
    if (threshold < -LocalVelocity(*player, *ctx->owner).y) target = ReadInt(ctx, kEntryFastTarget, 0);
    attached = search.TryAttachFromCandidates(*ctx->owner, target);
  }
  if (!attached) return;
  // The flight time is copied only after a successful attach; a failed try returns above and
  // leaves the earlier time in place.
  player->attachTargetTime = player->candidateTarget.flightTime;
  PlayerLedgeNetwork& network = GetPlayerLedgeNetwork();
  // Only a settled master sends the record, so a copy driven from elsewhere does not send its own
  // choice back.
  if (network.IsSettledMaster(*ctx->owner)) {
    AttachRecordSnapshot snapshot;
    PlayerHelpers::SnapshotAttachRecord(&snapshot, player->candidateTarget);
    network.ReplicateAttachRecord(*ctx->owner, snapshot);
  }
}

void Fall_TrackApex_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  // The mark can only rise here, so it holds the apex while she falls; a new fall needs it reset
  // elsewhere.
  player->heightMarks[0] = std::max(player->heightMarks[0], ctx->owner->position.z);
  // Her fall check: whether the fall under way kills her, kept in her lethal-fall flag.
  Player::IsFallLethal(ctx->owner, false);
}

namespace PlayerHelpers {

void SetNormalAndHeading(StateControl* ctx, const Vector3& normal) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  player->ledgeMode = 0;
  player->locomotion.attachNormal = normal;
  // The normal points away from the wall, so half a turn more makes her face it. A normal heading
  // of 90 degrees gives 270, wrapped to -90.
  player->locomotion.facingOffset = WrapAnglePi(HeadingOf(normal) + kPi);
}

void SetSecondMode(Instance& instance) {
  if (Player* player = Player::Of(&instance)) player->ledgeMode = Player::kLedgeSecondMode;
}

bool IsFirstPointBelowReach(const Instance& instance, const Markup* markup) {
  const Player* player = Player::Of(&instance);
  if (markup == nullptr || player == nullptr) return false;
  // The point may lie above her: at height 0 with a reach of 200, a first point at 180 passes. A
  // point exactly at the reach does not.
  return static_cast<float>(TuningI16(*player, kReachHeight)) + instance.position.z > markup->GetWorldPoint(0).z;
}

float ParameterAlongLine(const Vector3& direction, float a, float b) {
  // Uses the first axis, in the order x, y, z, whose share of the direction is above 0.1, so a and
  // b must be coordinates on that same axis. For direction (0, 0.5, 0), a = 2 and b = 5 give 6.
  // With no usable axis the result is 0, the start of the line.
  if (std::fabs(direction.x) > kAxisFloor) return (b - a) / direction.x;
  if (std::fabs(direction.y) > kAxisFloor) return (b - a) / direction.y;
  if (std::fabs(direction.z) > kAxisFloor) return (b - a) / direction.z;
  return 0.0f;
}

bool IsWithinReach(const Instance& instance, float a, float b) {
  const Player* player = Player::Of(&instance);
  // Only the upper side is limited; b may lie any distance below a and still pass.
  return player != nullptr && b <= TuningFloat(*player, kReachDistance) + a;
}

bool PointWithinReach(const Instance& instance, const Vector3& point) {
  return IsWithinReach(instance, instance.position.z, point.z);
}

bool IsGrabPointBelowInstance(const Instance& instance) {
  const Player* player = Player::Of(&instance);
  const Markup* target = player != nullptr ? TargetMarkup(*player) : nullptr;
  if (target == nullptr || (target->flags & kGrabBelowKind) == 0) return false;
  // The point need not be below her: the test holds while it is less than the hang depth minus the
  // slack above her. With a depth of 100 and her height at 100, a grab point at 190 passes, since
  // 95 is below 100, and one at 195 does not.
  return player->ledgeGrabPoint.z - static_cast<float>(TuningI16(*player, kHangDepth)) + kGrabSlack < instance.position.z;
}

void PackFloatToByte127(PackedByte& record, float x) {
  const int32_t before = record.value;
  const int32_t now = static_cast<int32_t>(x * kByteScale);
  // The product is cut towards zero, so 0.5 packs to 63. Clamping to -127 keeps the range
  // symmetric and leaves -128 unused.
  record.value = static_cast<int8_t>(std::clamp(now, -127, 127));
  // A jump from one end to the other within one update, such as 120 to -114, means the value went
  // through the edge. The mark is only set here, never cleared, so whoever consumes it must reset
  // it.
  if ((before > kCrossingBand && now < -kCrossingBand) || (before < -kCrossingBand && now > kCrossingBand)) {
    record.crossed = 1;
  }
}

int8_t PackAngleToByte(float radians) {
  // One unit is one degree, and angles past 127 degrees saturate: half a turn packs to 127 and
  // cannot be recovered from the byte.
  const float degrees = std::clamp(radians / kRadiansPerDegree, -kAngleByteLimit, kAngleByteLimit);
  return static_cast<int8_t>(degrees);
}

bool StateSetsProperty91To3(const StateControl* ctx) {
  const StateControlState* state = ctx != nullptr ? ctx->currentState : nullptr;
  if (state == nullptr || state->values.Get() == nullptr) return false;
  for (uint16_t i = 0; i < state->valueCount; ++i) {
    const StateControlValue& v = state->values.Get()[i];
    // The first value with this entry settles the answer, and later ones with the same entry are
    // not looked at.
    if (v.entryId != kEntryStateSetsThree) continue;
    switch (v.type) {
      case StateControlValue::kInt:
      case StateControlValue::kIntAlt:
      case StateControlValue::kEnum:
        return v.payload == kStateSetsThreeValue;
      case StateControlValue::kFloat:
      case StateControlValue::kFloatAlt:
        // The payload holds the raw bits of the float, so it has to be reinterpreted; comparing it
        // as an integer would never match 3.0.
        return std::bit_cast<float>(v.payload) == static_cast<float>(kStateSetsThreeValue);
      default:
        return false;
    }
  }
  return false;
}

bool AccumulateContact(const PlayerProbeResult& contact, ContactSums& sums, const Vector3& origin,
                       const Vector3& direction) {
  if (contact.hit == 0 || (contact.flags & PlayerProbeResult::kCrawlable) == 0) return false;
  // Points and normals are summed, not averaged, so a caller that wants a mean must count the
  // calls that returned true.
  sums.points = AddScaled(sums.points, contact.point, 1.0f);
  sums.normals = AddScaled(sums.normals, contact.normal, 1.0f);
  const float x = Dot3(Sub(contact.point, origin), direction);
  // The minimum only goes down, so it has to start above the distances expected. Distances are
  // signed, and a contact behind the origin counts as negative.
  sums.minimum = std::min(sums.minimum, x);
  sums.total += x;
  return true;
}

void SnapshotAttachRecord(AttachRecordSnapshot* out, const TraversalTargetRecord& record) {
  *out = AttachRecordSnapshot{};
  // A markup whose owner is set but no longer exists is dropped, so the snapshot carries no
  // pointer from a removed instance. A markup without an owner is kept.
  const bool ownerGone = record.markupOwner.IsSet() && GetInstance(record.markupOwner) == nullptr;
  out->markup = ownerGone ? nullptr : record.markup;
  // The whole part of the parameter is the segment: 2.75 gives segment 2, while the full 2.75 is
  // stored separately.
  out->segment = static_cast<int32_t>(record.parameter);
  out->time = record.flightTime;
  out->parameter = record.parameter;
  out->position = record.point;
  // Travel is how far the target moves during the flight, at the velocity it has now.
  out->travel = Scale(record.worldVelocity, record.flightTime);
  out->direction = record.direction;
  out->offset = record.attachOffset;
  out->markupKind = record.markupKind;
  out->jumpKind = record.jumpKind;
  // Three small fields share one word, at bits 0, 8 and 16: the values 1, 2 and 3 pack to
  // 0x00030201.
  const uint32_t flagWord = static_cast<uint32_t>(record.movingMarkup) | (static_cast<uint32_t>(record.flagByte) << 8) |
                            (static_cast<uint32_t>(record.word) << 16);
  // Floats go in as their exact bits, not converted to integers, and the order here is the layout
  // a reader of the snapshot has to follow.
  const uint32_t fields[10] = {static_cast<uint32_t>(record.targetKind),   std::bit_cast<uint32_t>(record.heading),
                               std::bit_cast<uint32_t>(record.attachHeading), std::bit_cast<uint32_t>(record.commitHeading),
                               record.commitTime,
                               std::bit_cast<uint32_t>(record.distanceFromGround),
                               std::bit_cast<uint32_t>(record.attachNodeDifference),
                               std::bit_cast<uint32_t>(record.attachWord),
                               std::bit_cast<uint32_t>(record.landingHeight),
                               flagWord};
  std::memcpy(out->fields, fields, sizeof fields);
}

void Array32::Reserve(uint32_t n) {
  if (n <= capacity) return;
  auto* block = static_cast<uint8_t*>(GameHeap().Alloc(static_cast<size_t>(n) * kElementSize, kMemMisc));
  // A failed allocation leaves the old block and capacity untouched, so a caller has to check the
  // capacity before it writes past the old end.
  if (block == nullptr) return;
  if (data != nullptr) {
    // Only the elements in use are copied, and the count stays as it was; growing gives room, not
    // elements.
    std::memcpy(block, data, static_cast<size_t>(count) * kElementSize);
    GameHeap().Free(data);
  }
  data = block;
  capacity = n;
}

void Array32::MoveRange(uint32_t to, uint32_t from, uint32_t n) {
  if (n == 0 || to == from || data == nullptr) return;
  // The two ranges may overlap, as when a gap is opened or closed, which memcpy would not allow.
  // The caller keeps both ranges within the capacity and updates the count itself.
  std::memmove(data + static_cast<size_t>(to) * kElementSize, data + static_cast<size_t>(from) * kElementSize,
               static_cast<size_t>(n) * kElementSize);
}

void Array32::Release() {
  if (data != nullptr) GameHeap().Free(data);
  // Clearing the pointer and both sizes lets the array be released twice or filled again.
  data = nullptr;
  count = capacity = 0;
}

int32_t CompareByKeyAscending(float a, float b) {
  if (a < b) return -1;
  if (a > b) return 1;
  // Equal keys give 0, and so does a NaN on either side, because both comparisons fail.
  return 0;
}

void UpdateStickSide(float x, float y, float deadzone, StickSideTracker& tracker) {
  const uint32_t now = NowMs();
  const int32_t before = tracker.state;
  // With a deadzone of 0.2 the stick must be pushed sideways beyond 0.8 and also at least slightly
  // forward.
  if (std::fabs(x) > 1.0f - deadzone && y > 0.0f) {
    const int32_t side = x >= 0.0f ? StickSideTracker::kRight : StickSideTracker::kLeft;
    // Holding a side leaves its stamp alone, so the enter time marks when the push began.
    if (side == before) return;
    tracker.enterTime[SideSlot(side)] = now;
    // A flip straight across leaves one side and enters the other at the same moment. The test
    // relies on the two side values being negatives of each other.
    if (before == -side) tracker.leaveTime[SideSlot(before)] = now;
    tracker.state = side;
    return;
  }
  // The leave time is stamped once, on the update that returns to the middle.
  if (before != StickSideTracker::kNone) tracker.leaveTime[SideSlot(before)] = now;
  tracker.state = StickSideTracker::kNone;
}

void BoostSwimForward(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  float k = 0.0f;
  if (!player->GetStateControlFloat(kEntrySwimDecay, &k, Player::kMergedController)) return;
  const float d = player->swimDrive;
  if (std::fabs(d) < kSwimDriveFloor) return;
  // The drive decays on each call that gets this far, even when she is already fast enough for no
  // boost. The boost below still uses the value from before the decay.
  player->swimDrive = d * k;
  const float step = FrameStep();
  if (!(step > 0.0f)) return;
  const Vector3 forward = ForwardOf(*ctx->owner);
  const Vector3 velocity = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  const float m = Dot3(velocity, forward);
  if (d <= m) return;
  // The first term is the shortfall in forward speed over the step, and the second caps it when
  // she drifts backward. With d = 3 and a step of 0.5, m = 1 gives 4, while m = -2 gives 6 instead
  // of 10.
  const float gain = std::min((d - m) / step, d / step);
  player->forceTable.SetBodyVelocity(AddScaled(velocity, forward, gain), PlayerForceTable::kFrameWorld, kSwimBoostReason);
}

}  // namespace PlayerHelpers
}  // namespace zyn
