// The stick's shaping and its direction class against the control frame: the frame's two
// axes come from the world, from two framed directions seen from the camera, or from the
// on-screen directions of two framed world directions.

#include <cmath>

#include "engine/core/log/Log.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/input/PlayerFrameShell.h"
#include "game/player/stick/PlayerStickInput.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace stick_classifier {
// A stick input's lastClassHeading at construction: beyond any threshold from every heading.
constexpr float kNoClassHeading = 12.566371f;
// The view axis is the camera's move between these depths.
constexpr float kViewNear = 600.0f;
// Only the direction between the two depths is used, since the difference is normalised; their
// distance sets no scale.
constexpr float kViewFar = 700.0f;
constexpr float kStickPi = 3.14159265f;
constexpr Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
Vector3 Scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
Vector3 FromFrame(const StickFrameVector& v) { return {v.x, v.y, v.z, 0.0f}; }

// A framed direction in the world: x R0 + y R1 + z R2.
Vector3 ThroughRows(const Vector3& a, const Vector3 rows[3]) {
  return Add(Add(Scaled(rows[0], a.x), Scaled(rows[1], a.y)), Scaled(rows[2], a.z));
}

// v normalised, or `fallback` when every lane lies within 1/16384 of zero.
Vector3 NormalisedOr(const Vector3& v, const Vector3& fallback) {
  if (v.IsNearZero()) return fallback;
  Vector3 n = v;
  n.NormalizeOrZero();
  return n;
}

// Zero counts as positive, so the result is never 0.
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// k(v) = (v.R0, -(v.R1), v.R2) . V
float ViewShare(const Vector3& v, const Vector3 rows[3], const Vector3& view) {
  return Dot3({Dot3(v, rows[0]), -Dot3(v, rows[1]), Dot3(v, rows[2]), 0.0f}, view);
}

// The camera-up correction of the two framed directions (step 4 of the screen axes).
void CorrectForCameraUp(Vector3& a1, Vector3& a2, bool alternate, const Vector3 rows[3], const Vector3& view) {
  // With the alternate axes only the second direction is corrected; the first stays as described.
  if (alternate) {
    const float k = ViewShare(a2, rows, view);
    if (k != 0.0f) a2.x *= 1.0f - std::fabs(k);
    // Only a direction that was flat gets a tilt; a z given by the description is kept.
    if (a2.z == 0.0f) a2.z = Sign(k) * view.z;
    a2.NormalizeOrZero();
    return;
  }
  const float k2 = ViewShare(a2, rows, view);
  const float k1 = ViewShare(a1, rows, view);
  if (k2 != 0.0f) {
    // The steeper the view, the more x shrinks: k2 = 0.25 and view.z = 0.5 scale x by 0.75 and
    // give a flat axis a z of 0.25.
    a2.x *= 1.0f - std::sqrt(std::fabs(k2)) * view.z;
    if (a2.z == 0.0f) a2.z = 2.0f * k2 * view.z;
  }
  a2.NormalizeOrZero();
  a1.y *= 1.0f - view.z;
  if (a1.z == 0.0f) a1.z = -2.0f * k1 * view.z;
  a1.NormalizeOrZero();
}

// The on-screen direction of a framed direction from its pivot, flat and normalised.
Vector3 ScreenAxis(const PlayerCameraView& camera, const Vector3& pivot, const StickFrameVector& offset,
                   const Vector3& a, const Vector3 rows[3]) {
  Vector3 w0 = Add(pivot, FromFrame(offset));
  Vector3 w1 = Add(w0, ThroughRows(a, rows));
  // Clipping has to come before the projection and may move either end, so both points are
  // projected only afterwards.
  PlayerStickInput::ClipSegmentToNearPlane(w0, camera, w1);
  Vector3 axis = Sub(PlayerStickInput::ProjectToView(camera, w1), PlayerStickInput::ProjectToView(camera, w0));
  // Depth is dropped because only the direction on the screen matters. A segment that projects to
  // a single point ends as the zero vector.
  axis.z = 0.0f;
  axis.NormalizeOrZero();
  return axis;
}

// The axis of the camera's view of the framed direction through the rows: (a.R0, -(a.R1), a.R2).
Vector3 ControlAxis(const Vector3& a, const Vector3 rows[3]) {
  return {Dot3(a, rows[0]), -Dot3(a, rows[1]), Dot3(a, rows[2]), 0.0f};
}
}  // namespace stick_classifier

// A new input is a chain of one and its own first. current points at the live record inside this
// same object, so a memberwise copy would go on reading the source's record.
PlayerStickInput::PlayerStickInput(Instance* stickOwner, int32_t index)
    : owner(stickOwner),
      chainFirst(this),
      current(&live),
      stickIndex(index),
      lastClassHeading(stick_classifier::kNoClassHeading) {}

PlayerStickInput::~PlayerStickInput() {
  if (chainPrevious != nullptr) chainPrevious->chainNext = chainNext;
  if (chainNext != nullptr) chainNext->chainPrevious = chainPrevious;
  // The chain's first one leaving makes the next one the first of those that stay.
  PlayerStickInput* first = chainFirst == this ? chainNext : chainFirst;
  // For a sole member first is null and the loop does nothing. If another input leads the chain,
  // the loop only rewrites the value the others already hold.
  for (PlayerStickInput* other = first; other != nullptr; other = other->chainNext) other->chainFirst = first;
}

void PlayerStickInput::AddToChain(PlayerStickInput& other) {
  // The walk starts at the first input, so this may be called on any member of the chain.
  PlayerStickInput* last = chainFirst;
  while (last->chainNext != nullptr) last = last->chainNext;
  // other must not be in this chain already, since linking the last input to itself would make the
  // walk above endless. Inputs behind other would keep their old chainFirst, so it should come
  // alone.
  last->chainNext = &other;
  other.chainPrevious = last;
  other.chainFirst = chainFirst;
}

// Nothing is recomputed here; the direction axes pick up the new rows the next time Classify
// renews them.
void PlayerStickInput::SetFrameRows(const Vector3& r0, const Vector3& r1, const Vector3& r2, const Vector3& pivot) {
  frameRows[0] = r0;
  frameRows[1] = r1;
  frameRows[2] = r2;
  framePivot = pivot;
}

bool PlayerStickInput::SetFrame(const StickFrameDesc* desc) {
  const uint8_t old = frameDesc.mode;
  if (desc != nullptr) {
    frameDesc = *desc;
    // Only the two main axes are normalised; the alternate axes stay as the description gives
    // them.
    for (StickFrameVector* axis : {&frameDesc.axis1, &frameDesc.axis2}) {
      Vector3 v = {axis->x, axis->y, axis->z, 0.0f};
      v.NormalizeOrZero();
      *axis = {v.x, v.y, v.z, axis->pad};
    }
  } else {
    // Only the fields set here change. The dead zone, the alternate axes and the other settings
    // stay from the previous description.
    frameDesc.mode = StickFrameDesc::kModeFramed;
    frameDesc.axis1 = frameDesc.axis2 = {0.0f, 1.0f, 0.0f, 0.0f};
    frameDesc.pivot1FromFrame = frameDesc.pivot2FromFrame = 1;
    frameDesc.offset1 = frameDesc.offset2 = {};
  }
  UpdateHeadings();
  // New axes under the same mode return false, so the result does not tell whether the description
  // changed.
  return old != frameDesc.mode;
}

void PlayerStickInput::ShapeStick() {
  // Raw values: x, previous x of stick 0, the same of stick 1, then the y values likewise.
  const uint32_t i = stickIndex == 1 ? 2 : 0;
  // The previous raw values go through the same curves as the new ones instead of reusing live.x
  // and live.y, so a change of curve alone does not count as movement. For stick 1, i is 2 and the
  // values come from raw[2], raw[3], raw[6] and raw[7].
  const float px = live.curveX->Evaluate(raw[i + 1]);
  const float py = live.curveY->Evaluate(raw[i + 5]);
  const float x = live.curveX->Evaluate(raw[i]);
  const float y = live.curveY->Evaluate(raw[i + 4]);
  live.x = x;
  live.y = y;
  live.movement = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
  live.magnitude = std::sqrt(x * x + y * y);
  // Only the magnitude is capped: a stick at (1, 1) keeps those coordinates with a magnitude of 1
  // instead of 1.41.
  if (live.magnitude > 1.0f) live.magnitude = 1.0f;
  UpdateHeadings();
}

// Scales the stick by its magnitude, decides whether it has turned far enough, and only then
// renews the axes and picks the class. Between renewals both stand, even if the camera moves.
void PlayerStickInput::Classify(bool force) {
  if (frameDesc.mode == StickFrameDesc::kModeOff) return;
  Vector3 s = {current->x, current->y, 0.0f, 0.0f};
  const float m = current->magnitude;
  if (forceClassify) {
    forceClassify = false;
    force = true;
  }
  if (frameDesc.deadZone > m) {
    UnfreezeFrame();
    force = true;
    // Cleared again after UnfreezeFrame so that no request left in the flag reaches the next call;
    // this pass is forced anyway.
    forceClassify = false;
  } else if (m > 0.0f) {
    // A stick at rest with no dead zone keeps its zero reading: 0 / 0 would make the heading
    // NaN, and every later turn would compare against it.
    s = stick_classifier::Scaled(s, 1.0f / m);
  }
  const float h = StickHeadingOf(s.x, s.y);
  const float turned = AngleDifference(lastClassHeading, h);
  // The turn is measured from the last renewal, not the last frame, so slow turns add up. With the
  // base threshold and a renewal at 40 degrees, 44 keeps the class and 46 renews it.
  if (thresholds[thresholdTop] < std::fabs(turned) || live.direction == StickDirection::kNone || force) {
    lastClassHeading = h;
    if (frameDesc.mode == StickFrameDesc::kModeWorld) {
      // With these axes a stick at (0, -1) is kAlongForward and one at (1, 0) is kAlongSide.
      forwardAxis = {0.0f, -1.0f, 0.0f, 0.0f};
      sideAxis = {1.0f, 0.0f, 0.0f, 0.0f};
    } else if (frameDesc.mode == StickFrameDesc::kModeScreen) {
      // Each renewal tries the main axes first, so the alternates are dropped as soon as the main
      // pair is usable again.
      useAlternateAxes = false;
      ComputeScreenAxes();
      const float limit = frameDesc.degeneracyDegrees * kRadiansPerDegree;
      const float cosine = std::fabs(Dot3(forwardAxis, sideAxis));
      // The absolute cosine treats nearly opposite axes like nearly parallel ones: 175 degrees
      // apart counts as 5, which a limit of 10 rejects. A setting of 0 or less turns the test off.
      if (frameDesc.degeneracyDegrees > 0.0f && SafeAcos(cosine < 1.0f ? cosine : 1.0f) < limit) {
        useAlternateAxes = true;
        ComputeScreenAxes();
      }
    } else {
      const StickFrameVector& first = useAlternateAxes ? frameDesc.alternate1 : frameDesc.axis1;
      const StickFrameVector& second = useAlternateAxes ? frameDesc.alternate2 : frameDesc.axis2;
      const Vector3 a = stick_classifier::NormalisedOr(
          stick_classifier::ThroughRows(stick_classifier::FromFrame(first), frameRows), stick_classifier::kUp);
      Vector3 b = stick_classifier::ThroughRows(stick_classifier::FromFrame(second), frameRows);
      // Removes the part of b that lies along a, leaving the two at right angles; a must already
      // have unit length. With a = (0, 0, 1), b = (0, 0.6, 0.8) becomes (0, 0.6, 0), then (0, 1,
      // 0). If b is parallel to a, nothing is left and the x axis steps in.
      b = stick_classifier::Sub(b, stick_classifier::Scaled(a, Dot3(a, b)));
      b = stick_classifier::NormalisedOr(b, {1.0f, 0.0f, 0.0f, 0.0f});
      PlayerCameraView camera;
      const bool hasCamera = owner != nullptr && GetPlayerCameraService().GetView(*owner, &camera);
      const Vector3 view = hasCamera ? Vector3{camera.world.m[2][0], camera.world.m[2][1], camera.world.m[2][2], 0.0f}
                                     : Vector3{0.0f, 1.0f, 0.0f, 0.0f};
      // The angle of the view in the plane of b and a. A view along a gives a quarter turn and the
      // same axes as the world mode; a view along b gives 0, a forward axis of (-1, 0) and a side
      // axis of (0, -1).
      const float theta = FastAtan2(Dot3(view, a), Dot3(view, b));
      const float c = Cos(theta);
      const float sn = Sin(theta);
      forwardAxis = {-c, -sn, 0.0f, 0.0f};
      sideAxis = {sn, -c, 0.0f, 0.0f};
    }
    const float along = forwardAxis.x * s.x + forwardAxis.y * s.y;
    const float across = sideAxis.x * s.x + sideAxis.y * s.y;
    StickDirection direction;
    // The larger share wins and a tie goes to the side pair: in the world mode an exact diagonal
    // up and right is kAlongSide.
    if (std::fabs(across) < std::fabs(along))
      direction = along < 0.0f ? StickDirection::kAgainstForward : StickDirection::kAlongForward;
    else
      direction = across < 0.0f ? StickDirection::kAgainstSide : StickDirection::kAlongSide;
    // Both records take the class, so readers through current get it whether or not the frame is
    // frozen.
    live.direction = snapshot.direction = direction;
    if (m > 0.0f) {
      // u and w are the bisectors of the two axes and stay at right angles even when the on-screen
      // axes are skewed; e lies midway between them. For perpendicular axes e is the forward axis
      // again, so the world mode gives (0, -1) and a frame heading of 0.
      const Vector3 u = stick_classifier::NormalisedOr(stick_classifier::Add(forwardAxis, sideAxis), forwardAxis);
      const Vector3 w = stick_classifier::NormalisedOr(stick_classifier::Sub(forwardAxis, sideAxis), forwardAxis);
      const Vector3 e = stick_classifier::NormalisedOr(stick_classifier::Add(u, w), {0.0f, -1.0f, 0.0f, 0.0f});
      frameHeading = WrapAngleTwoPi(FastAtan2(e.y, e.x) + kHalfPi);
    }
  }
  // Runs on every call, after any renewal. The kNone it leaves makes the next call renew the class
  // however little the stick has turned.
  if (frameDesc.deadZone > current->magnitude) live.direction = snapshot.direction = StickDirection::kNone;
}

void PlayerStickInput::ComputeScreenAxes() {
  PlayerCameraView camera;
  if (owner == nullptr || !GetPlayerCameraService().GetView(*owner, &camera)) return;
  const Vector3 pivot1 = frameDesc.pivot1FromFrame != 0 ? framePivot : camera.reference;
  const Vector3 pivot2 = frameDesc.pivot2FromFrame != 0 ? framePivot : camera.reference;
  cameraLooksUp = false;
  // Subtracting two transformed points cancels the camera's position and leaves only its
  // direction.
  Vector3 view = stick_classifier::Sub(TransformPoint({0.0f, 0.0f, stick_classifier::kViewFar, 1.0f}, camera.world),
                                       TransformPoint({0.0f, 0.0f, stick_classifier::kViewNear, 1.0f}, camera.world));
  view.NormalizeOrZero();
  if (frameDesc.cameraUpCorrection != 0 && view.z > 0.0f) cameraLooksUp = true;
  Vector3 a1 = stick_classifier::FromFrame(useAlternateAxes ? frameDesc.alternate1 : frameDesc.axis1);
  Vector3 a2 = stick_classifier::FromFrame(useAlternateAxes ? frameDesc.alternate2 : frameDesc.axis2);
  // The correction works on local copies, so it starts from the description each time and does not
  // build up over calls.
  if (cameraLooksUp) stick_classifier::CorrectForCameraUp(a1, a2, useAlternateAxes, frameRows, view);
  forwardAxis = stick_classifier::ScreenAxis(camera, pivot1, frameDesc.offset1, a1, frameRows);
  sideAxis = stick_classifier::ScreenAxis(camera, pivot2, frameDesc.offset2, a2, frameRows);
  // ControlAxis negates the second lane too. With identity rows the two flips cancel and a1 is
  // handed over unchanged, while a2 arrives with its y negated.
  const Vector3 mirrored = {a1.x, -a1.y, a1.z, 0.0f};
  GetPlayerFrameShell().SetControlAxes(*owner, stick_classifier::ControlAxis(a2, frameRows),
                                       stick_classifier::ControlAxis(mirrored, frameRows));
}

void PlayerStickInput::FreezeFrame() {
  // A second freeze is ignored, so the offset of the first one stands until the frame is unfrozen.
  if (Frozen()) return;
  stateBits |= kFrozen;
  PlayerCameraView camera;
  const float yaw = owner != nullptr && GetPlayerCameraService().GetView(*owner, &camera) ? camera.yaw : 0.0f;
  // The camera's yaw against the reversed reference heading, wrapped: a yaw of 3 and a reference
  // of 0 give 6.14, stored as about -0.14. Without a camera view the yaw counts as 0.
  live.frozenOffset = snapshot.frozenOffset =
      WrapAnglePi(yaw - (referenceHeading[stickIndex] - stick_classifier::kStickPi));
  HoldMarkupFacing();
  // From here ShapeStick still writes its x, y and magnitude to live, while readers through
  // current see the snapshot.
  current = &snapshot;
}

bool PlayerStickInput::HoldMarkupFacing() {
  const Player* player = Player::Of(owner);
  // On failure the held direction and its flag are left as they were, not cleared.
  if (player == nullptr || player->GetTarget() == nullptr) return false;
  heldDirection = player->markupFacing;
  hasHeldDirection = true;
  return true;
}

float PlayerStickInput::GetHeadingFromHeldDirection() {
  // Without a held direction or a current markup, the direction last held stands, stale or not.
  if (!hasHeldDirection) HoldMarkupFacing();
  const Vector3 reversed = {-heldDirection.x, -heldDirection.y, -heldDirection.z, 0.0f};
  // A caller that needs an angle between the two must wrap this: 6.2 less 0.1 gives 6.1, though
  // the headings lie only about 0.18 apart.
  return current->heading - HeadingOf(reversed);
}

void CreateStickInput(Player& player) {
  player.stickInput = std::make_unique<PlayerStickInput>(player.instance, 0);
  StickFrameDesc desc;
  const char* why = nullptr;
  if (ReadDefaultStickFrame(player.data, &desc, &why)) {
    // SetFrame copies the description, so the local one may go out of scope.
    player.stickInput->SetFrame(&desc);
    return;
  }
  // A player whose record holds no frames has the default one; a broken array is reported.
  if (player.data.Valid() && player.data.U8(PlayerRecordField::kStickFrameCount) != 0) Log("[Player] %s", why);
  player.stickInput->SetFrame(nullptr);
}

}  // namespace zyn
