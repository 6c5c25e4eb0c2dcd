/*
 * Judges the cover target kept in the player's look frame: whether a source and its direction find
 * her exposed, and how closely the camera looks toward a point past her cover. Both methods use
 * the cover's markup only while its owner handle is unset or resolves to an instance, and neither
 * stores a result on the player.
 */
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/views/PlayerLookSources.h"

namespace zyn {

namespace cover_tests {
// The second controller's truth that leaves her exposed whatever her cover.
constexpr int16_t kExposedTruth = 489;
constexpr uint32_t kSecondController = 1;
// The cover aim's answer when it does not apply.
constexpr float kNoAlignment = -1.0f;

// The horizontal unit vector from `from` to `to`; zero when they lie on one vertical.
Vector3 FlatDirection(const Vector3& from, const Vector3& to) {
  Vector3 d = {to.x - from.x, to.y - from.y, 0.0f, 0.0f};
  d.NormalizeXYOrZero();
  return d;
}

// A markup owner that is unset or still live.
bool OwnerHolds(const PlayerCoverTarget& cover) { return !cover.owner.IsSet() || GetInstance(cover.owner) != nullptr; }
}  // namespace cover_tests

// The early returns all mean exposed; only a source far enough from a usable cover reaches the
// angle comparison, which ignores height.
bool Player::IsExposedFromCover(const Vector3& source, const Vector3& direction, bool skipStateCheck) const {
  if (!GetPlayerLookSources().IsInCover(*this)) return true;
  bool exposedTruth = false;
  if (!skipStateCheck) GetStateControlBool(cover_tests::kExposedTruth, &exposedTruth, cover_tests::kSecondController);
  const PlayerCoverTarget& cover = lookFrame.cover;
  if (cover.markup == nullptr || !cover_tests::OwnerHolds(cover) || exposedTruth) return true;

  const float dx = source.x - cover.reference.x;
  const float dy = source.y - cover.reference.y;
  // Measured on the horizontal plane, so a source straight above the reference point counts as
  // distance 0.
  if (std::sqrt(dx * dx + dy * dy) < data.F32(PlayerRecordField::kCoverMinimumDistance)) return true;

  // The cover's segment, stretched at both ends.
  Vector3 a;
  Vector3 b;
  // The cast keeps the whole part of the parameter: 2.7 asks for segment 2.
  cover.markup->GetSegment(static_cast<int32_t>(cover.parameter), &a, &b);
  const float e = data.F32(PlayerRecordField::kCoverSegmentExtension);
  Vector3 n = {b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
  n.NormalizeOrZero();
  const Vector3 start = {a.x - e * n.x, a.y - e * n.y, a.z - e * n.z, 0.0f};
  const Vector3 end = {b.x + e * n.x, b.y + e * n.y, b.z + e * n.z, 0.0f};

  const Vector3 s = cover_tests::FlatDirection(cover.second, cover.reference);
  const Vector3 u = cover_tests::FlatDirection(start, cover.reference);
  const Vector3 w = cover_tests::FlatDirection(end, cover.reference);
  Vector3 k = {direction.x, direction.y, 0.0f, 0.0f};
  k.NormalizeXYOrZero();
  const float d0 = DotXY(k, s);
  const float dA = DotXY(k, u);
  const float dB = DotXY(k, w);
  // These are cosines, so larger means a smaller angle. The segment end whose direction lies
  // closer to k sets the limit, and she is exposed once k strays further from s than that end
  // does. With s = (0, 1), u = (0.8, 0.6) and w = (-0.8, 0.6), k = (0.6, 0.8) picks u: 0.6 > 0.8
  // fails, so she is covered. k = (1, 0) gives 0.6 > 0, so she is exposed.
  const float c = dB < dA ? DotXY(u, s) : DotXY(w, s);
  return c > d0;
}

float Player::GetCoverAimAlignment(const Vector3& point) const {
  const PlayerCoverTarget& cover = lookFrame.cover;
  PlayerCameraView camera;
  if (instance == nullptr || !GetPlayerCameraService().GetView(*instance, &camera)) return cover_tests::kNoAlignment;
  if (cover.markup == nullptr || !cover_tests::OwnerHolds(cover)) return cover_tests::kNoAlignment;
  const Vector3 viewAxis = {camera.world.m[2][0], camera.world.m[2][1], camera.world.m[2][2], 0.0f};
  const Vector3 t = cover.markup->GetSegmentDirection(static_cast<int32_t>(cover.parameter), 0.0f);
  Vector3 h = {point.x - instance->position.x, point.y - instance->position.y, point.z - instance->position.z, 0.0f};
  h.NormalizeOrZero();
  // Only a point lying against the segment's direction passes. A point at her own position leaves
  // h zero and fails as well.
  if (!(-Dot3(t, h) > 0.0f)) return cover_tests::kNoAlignment;
  return Dot3(h, viewAxis);
}

}  // namespace zyn
