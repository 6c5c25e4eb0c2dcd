/*
 * Keeps her cover stance, the measured cover geometry and the corner lean up to date while the
 * cover state runs. Each update first settles the multiplayer crouch, then splits: a remote copy
 * takes the replicated flags and stops, while the local authority decides, measures, probes for
 * corners and sends its flags. Results go to the player's cover flags and to named variables on
 * her instance. The cover link is the shared input, and the frame counter stamps stance changes
 * and thins out part of the measuring.
 */
#include "game/player/activities/markup/Cover.h"

#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Geometry.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/conditions/MarkupFlagBits.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/world/PlayerCoverWorld.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace cover_activity {

using namespace activity;

// Character tuning (byte offsets of her object record).
enum : uint32_t {
  // These offsets must match the record's layout and the width each one is read with: the two hand
  // bones lie 2 bytes apart because they are read as 16-bit values.
  kLeftHandBone = 3936, kRightHandBone = 3938, kLeftBehindLimit = 3940, kRightBehindLimit = 3944,
  kCoverOffsetX = 3948, kCoverOffsetY = 3952, kCoverOffsetZ = 3956, kCornerLeanAngle = 4080,
  kCornerProbeAlongY = 4084, kCornerProbeAlongZ = 4088, kCornerProbeUp = 4092, kLeanFacingBehind = 4096,
  kLeanFacingInFront = 4100, kMpProbeElement = 3900, kMpProbeLowestHit = 3904, kMpProbeOffsetX = 3888,
  kMpProbeOffsetY = 3892, kMpProbeOffsetZ = 3896, kMpMirror = 3908, kMpProbeList = 3884,
};

constexpr int16_t kEntryStanceBlocked = 400, kEntryCrouchMpAllowed = 681, kEntryLeanSide = 439;
constexpr uint32_t kLeanSideController = 3;
constexpr int32_t kControlCrouch = 112;
constexpr int8_t kTypeStandingCover = 13;
constexpr uint32_t kCornerProbeBit = 1u << 11;
constexpr uint32_t kCornerRayMask = 2365639;
constexpr float kCornerRayDrop = 150.0f;
// Published as the distance when there is no usable cover.
constexpr float kNoCoverDistance = 1000.0f;
constexpr float kStandingLeanExtra = 5.0f;  // degrees
// Link positions run from 0 to 2 around a corner at 1; these margins keep the lean off the two
// outer ends.
constexpr float kLeanStartMin = 0.005f, kLeanEndMax = 1.995f;

constexpr const char* kCrouch = "cover_crouch";
constexpr const char* kCrouchMp = "cover_crouch_mp";
constexpr const char* kForceCrouch = "force_cover_crouch";
constexpr const char* kStanding = "cover_standing";
constexpr const char* kCornerLean = "cover_corner_lean";
constexpr const char* kLeftShoulder = "cameraleftshoulder";
constexpr const char* kStepIntoLean = "player_step_into_corner_lean";
constexpr const char* kStepIntoLeanPos = "player_step_into_corner_lean_pos";

uint32_t CoverFrame() { return GetShellNeighbour().FrameCounter(); }

uint32_t CombatFlags(const Player& player) { return player.combat != nullptr ? player.combat->flags : 0; }

bool HoldsCombatCover(const Player& player) { return player.combat != nullptr && player.combat->status.WantsCombatCover(); }

Vector3 TuningVector(const Player& player, uint32_t x, uint32_t y, uint32_t z) {
  return {static_cast<float>(TuningInt(player, x)), static_cast<float>(TuningInt(player, y)),
          static_cast<float>(TuningInt(player, z)), 0.0f};
}

// Her unrotated forward is minus Y, so that axis is turned by her rotation.
Vector3 FacingOf(const Instance& owner) { return QuaternionRotate(owner.GetRotationQuaternion(), {0.0f, -1.0f, 0.0f, 0.0f}); }

// The markup's point at a position, the last point past its end.
Vector3 PointAt(const Markup& markup, float t) {
  const float last = static_cast<float>(markup.segmentCount);
  if (t >= last) return markup.GetWorldPoint(markup.segmentCount);
  return markup.GetPointAt(t < 0.0f ? 0.0f : t);
}

void SetCornerLean(Instance& owner, bool on) { SetOwnerBool(owner, kCornerLean, on); }

void SetOwnerVector(const Instance& owner, const char* name, const Vector3& v) {
  VariableRef::MakeInstanceVariable(owner, name).SetVector(v.x, v.y, v.z);
}

// The cover link's markup when it is live and cover-capable.
const Markup* UsableCover(const Player& player) {
  const Markup* markup = player.locomotion.coverLink.LiveMarkup();
  return markup != nullptr && markup->segmentCount > 0 && IsCoverCapable(markup) ? markup : nullptr;
}

// Stamps the frame on every call, so callers must call it only when the stance really changes.
void SetCrouch(Player& player, bool on) {
  player.cover.SetCrouchCover(on);
  player.coverTrack.crouchChangeFrame = CoverFrame();
}

// Step 2.1: the crouch decision of the local authority.
void DecideCrouch(Player& player, bool crouch, bool explore, bool inCover) {
  const Instance& owner = *player.instance;
  // A forced crouch returns before the cover test, so losing the markup cannot end it here. It is
  // not started while she is already crouched or in standing exploration cover.
  if (OwnerBool(owner, kForceCrouch)) {
    if (!crouch && !explore) SetCrouch(player, true);
    return;
  }
  const bool usable = UsableCover(player) != nullptr;
  if (!inCover) {
    if (crouch) SetCrouch(player, false);
  } else if (crouch != usable) {
    SetCrouch(player, usable);
  }
}

// The hand's cover sample: the closest point of the cover line in her frame, plus the offset.
Vector3 HandSample(Instance& owner, int16_t bone, const Vector3& a, const Vector3& b, const Vector3& offset,
                   Vector3* closest, Vector3* hand) {
  *hand = owner.position;
  GetPlayerCoverWorld().HandPosition(owner, bone, hand);
  ClosestPointOnLine(closest, a, b, *hand, true);
  Quaternion inverse;
  QuaternionInverse(&inverse, owner.GetRotationQuaternion());
  // The offset is added after the point is turned into her frame, so it moves with her and can be
  // mirrored for the other hand by its x alone.
  const Vector3 local = QuaternionRotate(inverse, Sub(*closest, owner.position));
  return {local.x + offset.x, local.y + offset.y, local.z + offset.z, 0.0f};
}

float HandReach(const Vector3& closest, const Vector3& hand, const Vector3& facing, float behindLimit) {
  const Vector3 e = Sub(closest, hand);
  // Cover too far behind the hand counts as 0. With a limit of 20, a point 30 behind gives -30,
  // below -20, and so 0; a point 10 behind still gives its horizontal distance.
  return Dot3(e, facing) < -behindLimit ? 0.0f : e.LengthXY();
}

// Steps 2.2-2.4: the cover geometry.
void MeasureCover(Player& player, const Vector3& facing) {
  Instance& owner = *player.instance;
  CoverTrack& track = player.coverTrack;
  const Markup* markup = UsableCover(player);
  if (markup == nullptr) {
    // The sample histories are emptied so that points of the old cover do not enter the averages
    // of the next one. Only the distance is published here; height, angle and hand values keep
    // what they last held.
    track.left.Reset({});
    track.right.Reset({});
    SetOwnerFloat(owner, "coverdistance", kNoCoverDistance);
    return;
  }
  const MarkupLink& link = player.locomotion.coverLink;
  const Vector3 a = PointAt(*markup, link.position);
  // This may ask for a point past the end, which PointAt clamps: with 2 segments and the link at
  // 1.4, 2.4 becomes point 2.
  const Vector3 b = PointAt(*markup, link.position + 1.0f);
  const Vector3 offset = TuningVector(player, kCoverOffsetX, kCoverOffsetY, kCoverOffsetZ);
  const Vector3 mirrored = {-offset.x, offset.y, offset.z, 0.0f};
  Vector3 l, r, leftHand, rightHand;
  track.left.Push(HandSample(owner, TuningI16(player, kLeftHandBone), a, b, offset, &l, &leftHand));
  track.right.Push(HandSample(owner, TuningI16(player, kRightHandBone), a, b, mirrored, &r, &rightHand));
  SetOwnerVector(owner, "coverpositionleft", track.left.average);
  SetOwnerVector(owner, "coverpositionright", track.right.average);
  // The hand samples above are taken on every call so that the averages stay smooth; the values
  // below are refreshed on odd frames only.
  if ((CoverFrame() & 1u) == 0) return;
  Vector3 d = Sub(link.point, owner.position);
  // The height must be taken before z is cleared, since the distance and angle below are
  // horizontal.
  SetOwnerFloat(owner, "coverheight", d.z);
  d.z = 0.0f;
  SetOwnerFloat(owner, "coverdistance", d.Length());
  // Wrapping gives the short signed turn: a cover heading of -170 degrees against a facing of 170
  // gives -340, published as 20.
  SetOwnerFloat(owner, "coverangle", WrapAnglePi(HeadingOf(d) - HeadingOf(facing)) * kDegreesPerRadian);
  SetOwnerFloat(owner, "coverdistanceleft", HandReach(l, leftHand, facing, TuningFloat(player, kLeftBehindLimit)));
  SetOwnerFloat(owner, "coverdistanceright", HandReach(r, rightHand, facing, TuningFloat(player, kRightBehindLimit)));
}

// Step 3.4: the probe for the point she steps into a corner lean at.
void ProbeCornerStep(Player& player, const Markup& markup, const Vector3& facing) {
  Instance& owner = *player.instance;
  const MarkupLink& link = player.locomotion.coverLink;
  const Vector3 q = markup.GetWorldPoint(1);
  Vector3 y = markup.GetFrameYAt(link.position);
  const Vector3 z = markup.GetFrameZAt(link.position);
  // Past the corner the frame's Y is reversed, so the start offset below changes sign between the
  // two segments.
  if (link.position >= 1.0f) y = Negate(y);
  PlayerCameraState camera;
  if (!GetPlayerCameraReads().Read(owner, &camera)) return;
  const Vector3 k = camera.viewDirection;
  const float degrees =
      TuningFloat(player, Dot3(facing, Sub(q, owner.position)) < 0.0f ? kLeanFacingBehind : kLeanFacingInFront);
  const float c = Cos(degrees * kRadiansPerDegree);
  const float u = DotXY(k, Negate(z));
  const bool ahead = DotXY(k, y) > 0.0f;
  // The view is compared with the reverse of the frame's Z. At 60 degrees c is 0.5: a view leaning
  // along y passes with u above -0.5, another needs u above 0.5.
  if (!(ahead ? u > c - 1.0f : u > c)) return;
  Vector3 start = AddScaled(q, y, static_cast<float>(TuningInt(player, kCornerProbeAlongY)));
  start = AddScaled(start, z, static_cast<float>(TuningInt(player, kCornerProbeAlongZ)));
  start.z += static_cast<float>(TuningInt(player, kCornerProbeUp));
  const Vector3 end = {start.x, start.y, start.z - kCornerRayDrop, 0.0f};
  SimpleRayHit hit{};
  if (!RayCastGameWorld(kCornerRayMask, start, end, &hit, &owner)) return;
  // The position is written before the flag that announces it.
  SetOwnerVector(owner, kStepIntoLeanPos, hit.hit.point);
  SetOwnerBool(owner, kStepIntoLean, true);
}

// Step 3: the exploration cover of single player and its corner lean.
void UpdateExplorationCover(Player& player, const Vector3& facing) {
  Instance& owner = *player.instance;
  const Markup* m = player.locomotion.coverLink.LiveMarkup();
  const bool standingMarkup = m != nullptr && m->GetTypeByte() == kTypeStandingCover;
  const bool force = OwnerBool(owner, kForceCrouch);
  const bool probeBit = (CombatFlags(player) & kCornerProbeBit) != 0;
  bool explore = player.cover.IsStandingExplorationCover();
  if (explore) {
    // Staying in and entering below test the same condition, a standing markup with no forced
    // crouch unless the probe bit is set, so the state cannot flip back and forth on unchanged
    // input.
    if (!(standingMarkup && (!force || probeBit))) {
      player.cover.SetStandingExplorationCover(false);
      player.coverTrack.explorationChangeFrame = CoverFrame();
      explore = false;
    }
  } else if (standingMarkup && !(force && !probeBit)) {
    player.cover.SetStandingExplorationCover(true);
    player.coverTrack.explorationChangeFrame = CoverFrame();
    explore = true;
  }
  // Cleared on every update, so a step point found earlier does not outlive its probe.
  SetOwnerBool(owner, kStepIntoLean, false);
  // explore can be true here only with a live standing markup, so m is not null in this call or in
  // the lean test below.
  if (explore) ProbeCornerStep(player, *m, facing);
  bool lean = false;
  if (explore && probeBit) {
    const float s = player.locomotion.coverLink.position;
    const float a = TuningFloat(player, kCornerLeanAngle) + (OwnerBool(owner, kStanding) ? kStandingLeanExtra : 0.0f);
    // She must face within the angle of the frame's reversed Z: at 30 degrees the dot product has
    // to be -0.866 or lower.
    const bool facingIn = Dot3(facing, m->GetFrameZAt(s)) <= -Cos(a * kRadiansPerDegree);
    // The lean side must match the segment she is on. At 1.2 she leans only when the side is true,
    // at 0.7 only when it is false; exactly 1 belongs to the true side.
    lean = facingIn && (CoverLeanSide(player) ? (s >= 1.0f && s < kLeanEndMax) : (s > kLeanStartMin && s < 1.0f));
  }
  SetCornerLean(owner, lean);
}

// Step 4: the corner probe of multiplayer.
void ProbeMultiplayerCorner(Player& player, const Vector3& facing) {
  Instance& owner = *player.instance;
  PlayerCoverWorld& world = GetPlayerCoverWorld();
  bool corner = false;
  // A blocked corner skips the probe and leaves corner false, which also ends a running lean
  // below.
  if (!world.CornerBlocked(owner, TuningInt(player, kMpProbeElement), TuningFloat(player, kMpProbeLowestHit))) {
    Vector3 offset = TuningVector(player, kMpProbeOffsetX, kMpProbeOffsetY, kMpProbeOffsetZ);
    // Only the low byte counts, so a value of 0x100 reads as no mirroring.
    const bool mirror = static_cast<uint8_t>(TuningInt(player, kMpMirror) & 0xFF) != 0;
    if (mirror && CoverLeanSide(player)) offset.x = -offset.x;
    const Vector3 point = AddScaled(owner.position, QuaternionRotate(owner.GetRotationQuaternion(), offset), 1.0f);
    corner = world.CornerProbe(owner, TuningInt(player, kMpProbeList), point, facing);
  }
  // One result drives both the flag and the lean. Remote copies rebuild the lean from the
  // replicated flag alone, so the two must stay equal.
  player.cover.SetStandingExplorationCover(corner);
  SetCornerLean(owner, corner);
}

bool IsLocalAuthority(Instance& owner) {
  // A player without a net player counts as her own authority, which covers play without
  // replication.
  return !GetPlayerNetwork().HasNetPlayer(owner) || owner.IsNetMaster();
}

void TakeReplicatedFlags(Player& player) {
  CoverFlags flags;
  // Without replicated flags the current stance stays. Otherwise the crouch permission that
  // Cover_Update has just stored is overwritten too.
  if (!GetPlayerCoverWorld().ReplicatedCoverFlags(*player.instance, &flags)) return;
  player.cover.SetCrouchCover(flags.crouch);
  player.cover.SetCrouchMP(flags.crouchMp);
  player.cover.SetStandingExplorationCover(flags.standingExploration);
  SetCornerLean(*player.instance, flags.standingExploration);
}

void SendFlags(Instance& owner, bool explore, bool crouch, bool crouchMp) {
  PlayerCoverWorld& world = GetPlayerCoverWorld();
  if (!owner.IsNetMaster() || !GetPlayerNetwork().HasNetPlayer(owner)) return;
  // The flags go by position: exploration, crouch, multiplayer crouch, then the camera shoulder,
  // which is read at sending time.
  world.SendCoverFlags(owner, {explore, crouch, crouchMp, OwnerBool(owner, kLeftShoulder)});
}

}  // namespace cover_activity

bool CoverLeanSide(const Player& player) {
  using namespace cover_activity;
  // Without the controller or its entry the side reads as false, which selects the first segment
  // in the lean test.
  const StateControl* ctx = player.stateControl != nullptr ? player.stateControl->Controller(kLeanSideController) : nullptr;
  return ctx != nullptr && ReadBool(ctx, kEntryLeanSide, false);
}

// Works out the wanted multiplayer crouch but stores nothing; Cover_Update does that. On the net
// master the crouch control inverts the current state, and any failing gate then forces the answer
// to false, so a blocked stance also ends a crouch already held.
bool Cover_CanCrouchMP(StateControl* ctx) {
  using namespace cover_activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr || GetPlayerNetwork().IsOffline()) return false;
  Instance& owner = *ctx->owner;
  bool v = OwnerBool(owner, kCrouchMp);
  if (owner.IsNetMaster() && ReadControl(owner, kControlCrouch).IsDown()) v = !v;
  return v && ReadBool(ctx, kEntryCrouchMpAllowed, false) && !ReadBool(ctx, kEntryStanceBlocked, false) &&
         !GetPlayerCoverWorld().CrouchMpBlocked(owner);
}

void Cover_Enter(StateControl* ctx) {
  using namespace cover_activity;
  if (Player* player = PlayerOf(ctx)) {
    // Emptied before the first update, so that no samples from an earlier cover enter the
    // averages.
    player->coverTrack.left.Reset({});
    player->coverTrack.right.Reset({});
  }
  Cover_Update(ctx);
}

void Cover_Update(StateControl* ctx) {
  using namespace cover_activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  const Vector3 facing = FacingOf(owner);
  const bool permission = Cover_CanCrouchMP(ctx);
  player->cover.SetCrouchMP(permission);
  // These are taken before DecideCrouch, which compares the stance at the start of the update with
  // the one now wanted.
  const bool crouch = OwnerBool(owner, kCrouch);
  const bool explore = player->cover.IsStandingExplorationCover();
  const bool inCover = HoldsCombatCover(*player);
  const bool offline = GetPlayerNetwork().IsOffline();
  if (!IsLocalAuthority(owner)) {
    TakeReplicatedFlags(*player);
    return;
  }
  DecideCrouch(*player, crouch, explore, inCover);
  MeasureCover(*player, facing);
  if (offline) {
    UpdateExplorationCover(*player, facing);
  } else if (inCover && !OwnerBool(owner, kCrouch) && !permission && (CombatFlags(*player) & kCornerProbeBit) != 0) {
    ProbeMultiplayerCorner(*player, facing);
  }
  SendFlags(owner, player->cover.IsStandingExplorationCover(), OwnerBool(owner, kCrouch), permission);
}

// Unlike Enter, this keeps the hand samples, so the averages run on without a break.
void Cover_Continue(StateControl* ctx) { Cover_Update(ctx); }

void Cover_Exit(StateControl* ctx) {
  using namespace cover_activity;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  // Read before the cover crouch is cleared and written back after it, so that leaving cover keeps
  // her multiplayer crouch. The same value is sent to the other players at the end.
  const bool mp = OwnerBool(owner, kCrouchMp);
  if (player->cover.IsCrouchCover()) {
    player->cover.SetCrouchCover(false);
    player->cover.SetCrouchMP(mp);
    player->coverTrack.crouchChangeFrame = CoverFrame();
  }
  if (player->cover.IsStandingExplorationCover()) {
    player->cover.SetStandingExplorationCover(false);
    player->coverTrack.explorationChangeFrame = CoverFrame();
  }
  SendFlags(owner, false, false, mp);
}

}  // namespace zyn
