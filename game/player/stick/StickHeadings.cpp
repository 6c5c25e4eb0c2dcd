// The stick record's headings, the reference and rest headings, the frozen frame's release,
// the threshold stack and the two camera projections the control frame uses.

#include <cmath>

#include "engine/core/log/Log.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/stick/PlayerStickInput.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace stick_headings {
// The projection's scale: the screen's half height in its units.
constexpr float kProjectionScale = 192.0f;
// A clipped end stops this far beyond the near distance.
constexpr float kNearPlaneMargin = 12.0f;
constexpr float kStickPi = 3.14159265f;

// Heading 0 points along -y and a quarter turn along +x: (0, -1) gives -pi/2 + pi/2 = 0, (1, 0)
// gives pi/2.
float HeadingOfDirection(const Vector3& d) { return WrapAngleTwoPi(FastAtan2(d.y, d.x) + kHalfPi); }
}  // namespace stick_headings

// Measured from +y towards +x: a stick at (0, 1) gives 0, at (1, 0) pi/2.
float StickHeadingOf(float x, float y) { return WrapAngleTwoPi(kHalfPi - FastAtan2(y, x)); }

// Derives the headings of live from its x and y, then carries them to snapshot. Without an owner
// or a camera view everything stays as it was.
void PlayerStickInput::UpdateHeadings() {
  PlayerCameraView camera;
  if (owner == nullptr || !GetPlayerCameraService().GetView(*owner, &camera)) return;
  const Player* player = Player::Of(owner);
  const float reference = referenceHeading[stickIndex];
  const bool frozen = Frozen();
  bool refreshed = false;
  if (live.magnitude != 0.0f) {
    const float h = StickHeadingOf(live.x, live.y);
    if (frozen) {
      // snapshot.stickHeading is stored with half a turn added, so h gets the same half turn
      // before the two are compared.
      const float turned = std::fabs(AngleDifference(snapshot.stickHeading, h + stick_headings::kStickPi));
      const float refresh = player != nullptr ? player->data.F32(PlayerRecordField::kStickRefreshMagnitude) : 0.0f;
      // A frozen frame is refreshed when the stick turns past the top threshold, or when its
      // magnitude rises from below the refresh value to above it. Without a player that value is
      // 0, which leaves only the turn test.
      if (thresholds[thresholdTop] < turned || (snapshot.magnitude < refresh && refresh < live.magnitude)) {
        // Keeps the camera's yaw relative to the same base that world is built on below, so the
        // frozen heading stays tied to the yaw of this moment while the camera moves on.
        live.frozenOffset = AngleDifference(reference - stick_headings::kStickPi, camera.yaw);
        forceClassify = true;
        refreshed = true;
      }
    }
    // In the world frame a reference of pi leaves h unchanged; a reference of 0 turns it by half a
    // turn.
    float world = h + reference - stick_headings::kStickPi;
    if (frameDesc.mode != StickFrameDesc::kModeWorld)
      world = frozen ? world + live.frozenOffset : h + (player != nullptr ? player->stickHeadingBase : 0.0f);
    live.heading = WrapAngleTwoPi(world);
    live.stickHeading = WrapAngleTwoPi(h + stick_headings::kStickPi);
  }
  // Recomputed for a stick at rest too: its headings keep their last values, but the reference or
  // forwardAxis may have changed.
  live.relativeToReference = AngleDifference(reference, live.heading);
  live.relativeToFrame = AngleDifference(kTwoPi - stick_headings::HeadingOfDirection(forwardAxis), live.stickHeading);
  if (!frozen || refreshed) {
    snapshot = live;
  } else {
    // While frozen the snapshot keeps its headings; the magnitude still follows, so the next
    // update can detect the rise through the refresh value.
    snapshot.magnitude = live.magnitude;
    if (snapshot.direction == StickDirection::kNone) snapshot.direction = live.direction;
  }
  if (refreshed && player != nullptr) {
    heldDirection = player->markupFacing;
    hasHeldDirection = true;
  }
}

// Only stick 0 writes the player's offset. With propagate, inputs are picked by stickIndex alone,
// whatever their owner; without it, headings already derived from the old reference stay until
// they are next updated.
void PlayerStickInput::SetReferenceHeading(float heading, bool propagate) {
  const float h = WrapAngleTwoPi(heading);
  if (stickIndex == 0) {
    if (Player* player = Player::Of(owner)) player->stickHeadingOffset = AngleDifference(h, player->stickHeading);
  }
  referenceHeading[stickIndex] = h;
  if (!propagate) return;
  for (PlayerStickInput* other = chainFirst; other != nullptr; other = other->chainNext)
    if (other->stickIndex == stickIndex) other->UpdateHeadings();
}

// Takes effect only at magnitude 0, so a held stick keeps its own heading. The snapshot receives
// the four headings alone and keeps its other values.
void PlayerStickInput::SetRestHeading(float heading) {
  if (live.magnitude != 0.0f) return;
  const float h = WrapAngleTwoPi(heading);
  live.heading = h;
  live.stickHeading = h;
  live.relativeToReference = AngleDifference(referenceHeading[stickIndex], h);
  live.relativeToFrame = AngleDifference(kTwoPi - stick_headings::HeadingOfDirection(forwardAxis), h);
  if (Player* player = Player::Of(owner)) {
    player->stickHeading = h;
    player->stickHeadingOffset = live.relativeToReference;
  }
  snapshot.heading = live.heading;
  snapshot.stickHeading = live.stickHeading;
  snapshot.relativeToReference = live.relativeToReference;
  snapshot.relativeToFrame = live.relativeToFrame;
}

void PlayerStickInput::UnfreezeFrame() {
  if (Frozen()) {
    // The bit is cleared before UpdateHeadings so that the update takes the unfrozen path and
    // copies live over the whole snapshot.
    stateBits &= ~kFrozen;
    current = &live;
    UpdateHeadings();
  }
  forceClassify = true;
  hasHeldDirection = false;
}

// Slot 0 is the base, so at most kThresholdSlots - 1 pushes fit. A refused push leaves the stack
// unchanged.
bool PlayerStickInput::PushThreshold(float angle) {
  if (thresholdTop + 1 >= kThresholdSlots) {
    Log("[Player] Stick threshold push refused: the stack's %d slots are full", kThresholdSlots);
    return false;
  }
  thresholds[++thresholdTop] = angle;
  return true;
}

bool PlayerStickInput::PopThreshold() {
  if (thresholdTop == 0) {
    Log("[Player] Stick threshold pop refused: the stack is at its base");
    return false;
  }
  --thresholdTop;
  // Restarts the class heading from the stick's present position, as the threshold in force has
  // just changed.
  lastClassHeading = StickHeadingOf(current->x, current->y);
  return true;
}

float PlayerStickInput::GetControlHeading() const {
  if (frameDesc.mode == StickFrameDesc::kModeOff) return current->heading;
  const float yaw = owner != nullptr ? owner->rotation.z : 0.0f;
  return WrapAngleTwoPi(current->stickHeading + frameHeading + yaw);
}

Vector3 PlayerStickInput::ProjectToView(const PlayerCameraView& camera, const Vector3& point) {
  const Vector3 v = TransformPoint({point.x, point.y, point.z, 1.0f}, camera.view);
  // The factor is the cotangent of fieldOfView, whose sine must not be 0. Nothing is divided by
  // depth: at pi/4 the scale is 192, and a view point (1, 2, 3) becomes (192, 384, 576).
  const float scale = stick_headings::kProjectionScale * Cos(camera.fieldOfView) / Sin(camera.fieldOfView);
  return {v.x * scale, v.y * scale, v.z * scale, 0.0f};
}

void PlayerStickInput::ClipSegmentToNearPlane(Vector3& a, const PlayerCameraView& camera, Vector3& b) {
  const float n = camera.nearDistance;
  const Vector3 va = TransformPoint({a.x, a.y, a.z, 1.0f}, camera.view);
  const Vector3 vb = TransformPoint({b.x, b.y, b.z, 1.0f}, camera.view);
  const bool aNearer = va.z < n && n < vb.z;
  const bool bNearer = vb.z < n && n < va.z;
  // Past this test the ends lie strictly on opposite sides of the near distance, so the division
  // below has no zero divisor.
  if (!aNearer && !bNearer) return;
  // The end nearer than the near distance moves along the segment to just beyond it.
  const float t = (n + stick_headings::kNearPlaneMargin - va.z) / (vb.z - va.z);
  // The formula serves either end: with n = 10 and depths 0 and 100, t is 0.22; with the depths
  // swapped it is 0.78. Both give depth 22.
  const Vector3 clipped = {va.x + t * (vb.x - va.x), va.y + t * (vb.y - va.y), va.z + t * (vb.z - va.z), 1.0f};
  const Vector3 world = TransformPoint(clipped, camera.world);
  (aNearer ? a : b) = {world.x, world.y, world.z, 0.0f};
}

}  // namespace zyn
