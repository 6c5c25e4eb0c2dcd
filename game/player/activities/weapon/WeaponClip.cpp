/*
 * Keeps the held weapon out of walls by two means: limiting the aim pitch and pushing the body
 * back from what the weapon would enter. The pitch pass casts rays from the weapon's probe points
 * and stores a normalised pitch in the state's work area. The body pass then sweeps a sphere along
 * the weapon's line and, when offline, reads that fresh pitch to decide on a second sweep. The
 * fire-disabling flag belongs to the pitch pass when offline and to the body pass otherwise.
 */
#include "game/player/activities/weapon/WeaponClip.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/markup/Cover.h"
#include "game/player/activities/weapon/WeaponClipData.h"
#include "game/player/services/camera/PlayerAimClipWorld.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace weapon_clip {

using namespace activity;

constexpr float kPitchQuarterTurn = 1.5707963267948966f;
constexpr uint32_t kProbeMask = 2889927;
constexpr uint32_t kSweepMask = 2890439;
constexpr int16_t kEntryPushSpeed = 499, kEntryMoveControl = 182;
constexpr float kDefaultPushSpeed = 10.0f;
constexpr float kReleasedStickShare = 0.5f;
constexpr float kSideProbeHysteresis = 25.0f;
constexpr float kSecondSweepLonger = 10.0f, kSecondSweepLower = 50.0f;
constexpr float kCeilingProbeBeyond = 3.0f, kCeilingProbeBelow = 20.0f, kCeilingProbeAbove = 100.0f;
constexpr float kFireDisableMargin = 10.0f;
constexpr float kSideAgreement = 0.75f, kAlongStick = 0.5f;
constexpr float kStillMove = 1.0f / 16384.0f;
constexpr float kClipFramesPerSecond = 30.0f;
constexpr uint32_t kMoveSource = 3;
constexpr const char* kBlocked = "player_aim_pitch_blocked";
constexpr const char* kDisableFire = "player_weapon_clips_disable_fire";
const Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

// Fails when there is no weapon data or it cannot be read; both update passes then stop before
// using the result.
bool ClipData(Instance& owner, WeaponClipData* out) {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  return GetPlayerAimClipWorld().CurrentWeaponData(owner, &bytes, &size) && WeaponClipData::Read(bytes, size, out);
}

bool Crouched(const Instance& owner) { return OwnerBool(owner, "cover_crouch") || OwnerBool(owner, "force_cover_crouch"); }
bool Standing(const Instance& owner) { return OwnerBool(owner, "cover_standing"); }

Vector3 Plus(const Vector3& a, const Vector3& b) { return AddScaled(a, b, 1.0f); }
Vector3 ToWorld(const Instance& owner, const Vector3& local) {
  return Plus(owner.position, QuaternionRotate(owner.GetRotationQuaternion(), local));
}
// A purely vertical vector has no horizontal direction, so it yields zero instead of being
// normalised.
Vector3 Flat(const Vector3& v) {
  Vector3 out = {};
  if (v.HasLengthXY()) NormalizeXYFast(&out, v);
  out.z = 0.0f;
  out.w = 0.0f;
  return out;
}
float FlatLength(const Vector3& v) { return v.LengthXY(); }
// The horizontal direction of `v` pitched by `pitch` (a rising direction has a negative pitch).
Vector3 Pitched(const Vector3& v, float pitch) { return AddScaled(Scale(Flat(v), Cos(pitch)), kUp, -Sin(pitch)); }
float PitchTo(const Vector3& from, const Vector3& to) { return WrapAnglePi(PitchOf(Sub(to, from))); }
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Writes the hit only on success, so a caller must test the result before reading it.
bool Ray(uint32_t mask, const Vector3& from, const Vector3& to, Instance& owner, RayHit* hit) {
  SimpleRayHit simple{};
  if (!RayCastGameWorld(mask, from, to, &simple, &owner)) return false;
  *hit = simple.hit;
  return true;
}

}  // namespace weapon_clip

using namespace weapon_clip;

// A function static, so the last side probe's result outlives the frame and the state; only an
// update with the stick pushed rewrites it.
uint8_t& WeaponClipSideProbeHit() {
  static uint8_t hit = 0;
  return hit;
}

// When not offline the pitch simply follows the camera and no ray is cast. Offline, the probes
// produce a pitch limit that is approached gradually. A smaller pitch means higher aim, so taking
// a minimum always raises the weapon, never lowers it.
void AimPitch_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  AimClipState& state = ctx->work.aimClip;
  PlayerCameraState camera;
  const bool hasCamera = GetPlayerCameraReads().Read(owner, &camera);
  const float d = WrapAnglePi(PitchOf(camera.viewDirection));
  // Taken before the stored pitch is overwritten: probe 2 needs the pitch the previous update
  // left.
  const float p0 = state.normalisedAimPitch * -kPitchQuarterTurn;
  if (!GetPlayerNetwork().IsOffline()) {
    state.normalisedAimPitch = d / -kPitchQuarterTurn;
    return;
  }
  WeaponClipData w;
  float vertical = 0.0f;
  if (!hasCamera || !ClipData(owner, &w) || !GetPlayerAimClipWorld().CameraVerticalAngle(owner, &vertical)) return;
  float c = vertical * kRadiansPerDegree;
  const uint32_t stance = Crouched(owner) ? WeaponClipData::kCrouching : WeaponClipData::kStanding;
  const WeaponClipData::AimProbe& set = w.probes[stance][CoverLeanSide(*player) ? 1 : 0];
  const bool standing = Standing(owner);
  const Vector3 m = standing ? Plus(set.muzzle, set.standingOffset) : set.muzzle;
  const Vector3 o = standing ? Plus(set.origin, set.standingOffset) : set.origin;
  const Vector3 mw = ToWorld(owner, m);
  const Vector3 facing = QuaternionRotate(owner.GetRotationQuaternion(), {0.0f, -1.0f, 0.0f, 0.0f});
  // Probe 1: from the probe origin along her facing at the set's pitch.
  const Vector3 ow = ToWorld(owner, o);
  RayHit hit1{};
  const bool probe1 = Ray(kProbeMask, ow,
                          AddScaled(ow, Pitched(facing, w.probePitch[stance] * kRadiansPerDegree), w.probeLength[stance]),
                          owner, &hit1);
  // Replaces the camera's vertical angle outright, whereas probes 2 and 3 below can only raise the
  // aim further.
  if (probe1) c = PitchTo(mw, hit1.point);
  // Probe 2 along the weapon at the current pitch; where it hits, probe 3 looks for a ceiling.
  const Vector3 along = Pitched(QuaternionRotate(owner.GetRotationQuaternion(), Sub(o, m)), p0);
  RayHit hit2{};
  const bool probe2 = Ray(kProbeMask, mw, AddScaled(mw, along, w.pitchProbeLength), owner, &hit2);
  bool probe3 = false;
  if (probe2) {
    Vector3 from = AddScaled(hit2.point, along, kCeilingProbeBeyond);
    from.z -= kCeilingProbeBelow;
    Vector3 to = from;
    to.z += kCeilingProbeAbove;
    RayHit hit3{};
    probe3 = Ray(kProbeMask, from, to, owner, &hit3);
    c = std::min(c, PitchTo(mw, hit2.point));
    if (probe3 && Sub(hit3.point, mw).Length() < w.pitchProbeLength) c = std::min(c, PitchTo(mw, hit3.point));
  }
  LimitedPitch& limited = state.limitedPitch;
  limited.target = c;
  // Degrees per second become radians per thirtieth of a second: a pitch rate of 90 gives about
  // 0.052.
  limited.largestRate = w.pitchRate * kRadiansPerDegree / kClipFramesPerSecond;
  limited.divisor = 1.0f;
  limited.Step(FrameStep());
  SetOwnerBool(owner, kBlocked, (probe1 || probe3) && !probe2);
  // The view is followed until it drops below the limit. With a limit of -0.3 and a view pitch of
  // 0.1, the weapon stays at -0.3, stored as about 0.19, and the 0.4 radian gap is what the fire
  // test compares.
  const float a = std::min(limited.value, d);
  state.normalisedAimPitch = a / -kPitchQuarterTurn;
  SetOwnerBool(owner, kDisableFire, std::fabs(d - a) > w.fireDisableDifference * kRadiansPerDegree);
}

// Measures how much of the weapon's line fits before the first obstacle and moves the player by
// the shortfall, capped per frame. Nothing moves when the sweep is clear.
void WeaponClip_Update(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  const bool offline = GetPlayerNetwork().IsOffline();
  // Cleared before any early return, so a block from an earlier update cannot linger once the
  // weapon is free.
  if (!offline) SetOwnerBool(owner, kDisableFire, false);
  WeaponClipData w;
  if (!ClipData(owner, &w)) return;
  const Vector3 v = player->forceTable.GetBodyVelocity(PlayerForceTable::kFrameWorld);
  const WeaponClipData::BodyLine& line = w.lines[CoverLeanSide(*player) ? 1 : 0];
  const bool crouched = Crouched(owner);
  const Vector3 offset = Standing(owner) ? line.standingOffset : (crouched ? line.crouchOffset : Vector3{});
  const Vector3 s = Plus(ToWorld(owner, Plus(offset, line.start)), v);
  const Vector3 e = Plus(ToWorld(owner, Plus(offset, line.end)), v);
  Vector3 lowered = Plus(offset, line.end);
  lowered.y -= w.radius;
  Vector3 e2 = Plus(ToWorld(owner, lowered), v);
  const float reach = w.radius + FlatLength(Sub(e2, s));
  float length = FlatLength(Sub(e, s)) - w.radius;
  const Vector3 input = ReadControl(owner, ReadInt(ctx, kEntryMoveControl, kControlMoveDirection)).direction;
  const float stick = ReadControl(owner, kControlStickMagnitude).value;
  const GeomSphere sphere(Vector3{0.0f, 0.0f, 0.0f, 1.0f}, w.radius);
  RayHit hit{};
  bool clipped = GetCollisionWorld().RayCast(kSweepMask, s, e2, &hit, &owner, &sphere);
  const float lowest = w.lowestPitch[crouched ? WeaponClipData::kCrouching : WeaponClipData::kStanding];
  // True when the aim is below the stance's lowest pitch: 30 degrees normalises to -0.33, so a
  // stored -0.5 triggers the lower sweep.
  if (!clipped && offline && lowest * kRadiansPerDegree / -kPitchQuarterTurn > ctx->work.aimClip.normalisedAimPitch) {
    length += kSecondSweepLonger;
    e2.z -= kSecondSweepLower;
    clipped = GetCollisionWorld().RayCast(kSweepMask, s, e2, &hit, &owner, &sphere);
  }
  if (!clipped) return;
  PlayerAimClipWorld& world = GetPlayerAimClipWorld();
  bool onCharacter = false;
  bool sideHit = false;
  Vector3 sideNormal = {};
  if (stick > 0.0f) {
    uint8_t& last = WeaponClipSideProbeHit();
    RayHit side{};
    // After a hit the next probe reaches 25 units further, which stops the result flickering at
    // the edge of its range.
    sideHit = Ray(kSweepMask, s, AddScaled(s, input, reach + (last != 0 ? kSideProbeHysteresis : 0.0f)), owner, &side);
    last = sideHit ? 1 : 0;
    if (sideHit) sideNormal = side.normal;
    if (sideHit && !offline && world.IsCharacter(side.entry)) onCharacter = true;
  }
  if (!offline && world.IsCharacter(hit.entry)) onCharacter = true;
  const float speed = ReadFloat(ctx, kEntryPushSpeed, kDefaultPushSpeed);
  // Half speed is the floor, so she is still pushed out with the stick released.
  const float push = std::max(speed * stick, speed * kReleasedStickShare) * FrameStep();
  // The sphere's centre where it met the wall.
  const Vector3 h = AddScaled(s, Sub(e2, s), hit.fraction);
  const float dist = Sub(h, s).Length();
  const Vector3 g = NormalOrZero(Sub(e2, s));
  // Contact at or beyond the needed length leaves room enough. Needing 50 with contact at 35
  // leaves 15 to recover.
  if (!(length > dist)) return;
  const Vector3 n = Flat(hit.normal);
  const Vector3 m = sideHit ? Flat(sideNormal) : Vector3{};
  // Holds when the stick points roughly along the weapon but meets a surface facing another way
  // than the one the weapon touches, as in a corner.
  const bool sideways = Dot3(n, m) < kSideAgreement && Dot3(g, input) > kAlongStick && sideHit;
  Vector3 move = {};
  if (stick <= 0.0f || (sideHit && !sideways)) {
    // Pushes out along the wall's normal by how far the needed end lies behind the contact; head
    // on, that is the full 15 of the case above.
    move = Scale(n, Clamp(Dot3(Sub(h, AddScaled(s, g, length)), n), 0.0f, push));
  } else {
    move = Scale(Negate(g), Clamp(length - dist, 0.0f, push));
    // Drops the part along the stick, so backing off does not counter the player's own movement.
    move = AddScaled(move, input, -Dot3(move, input));
  }
  if (std::fabs(move.x) <= kStillMove && std::fabs(move.y) <= kStillMove && std::fabs(move.z) <= kStillMove) return;
  // Blocks fire only past 10 units of overlap, so 15 blocks and 8 does not; touching a character
  // leaves the flag cleared.
  if (!offline && !onCharacter) SetOwnerBool(owner, kDisableFire, length > dist + kFireDisableMargin);
  move.w = 0.0f;
  player->AddSourceVector(move, kMoveSource);
  player->MoveBy(move, kMoveSource);
}

// The pitch pass must come first, because the body pass reads the pitch it stores.
void AimClip_Update(StateControl* ctx) {
  AimPitch_Update(ctx);
  WeaponClip_Update(ctx);
}

// Lifts the fire block when not offline, since no further update will clear it.
void AimClip_Exit(StateControl* ctx) {
  if (ctx->owner != nullptr && !GetPlayerNetwork().IsOffline()) SetOwnerBool(*ctx->owner, kDisableFire, false);
}

}  // namespace zyn
