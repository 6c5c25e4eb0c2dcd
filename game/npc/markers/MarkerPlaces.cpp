/*
 * Answers where things stand for NPC code: points on the navigation, probe lines for hazards,
 * marker and object frames, and distances to players. The functions keep no state between calls;
 * they read the navigation, collision, camera and player services afresh. ProbeHazard casts the
 * lines that HazardProbeSegments lays out, and the rest stand alone. Several results are squared
 * distances, with -1 standing for no answer, so callers must test the sign before comparing.
 */
#include "game/npc/markers/MarkerPlaces.h"

#include <cstring>

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/camera/PlayerCameraService.h"

namespace zyn {
namespace {

/// Layers a navigation query can name.
constexpr int32_t kNavLayers = 32;
/// How far up and down the snap looks for an area.
constexpr float kSnapSearchRange = 1000.0f;
/// A snap farther than this (squared: 75) may be pulled towards the area's centre ...
constexpr float kSnapPullSquared = 5625.0f;
/// ... by this much, when the centre is farther than this.
constexpr float kSnapPull = 250.0f;
/// The probe line's lengthening at each end and its rise; the diagonals' half side and rise.
constexpr float kProbeOverreach = 75.0f;
constexpr float kProbeRise = 10.0f;
constexpr float kProbeHalfSide = 75.0f;
constexpr float kProbeDiagonalRise = 5.0f;
/// The distance of NearestPlayerDistance without players.
constexpr float kNoPlayerDistance = -1.0f;
/// The hazard probe casts against the static and the dynamic shapes.
constexpr uint32_t kHazardRayFlags = 0x203;

Vector3 Offset(const Vector3& p, float x, float y, float z) { return {p.x + x, p.y + y, p.z + z, 0.0f}; }

}  // namespace

// The two layers are joined bitwise, so 4 and 1 ask for layer 5. A result outside 0 to 31 skips
// the query and ends as if no area had been found. A return of 0 is a success: the point already
// lay on the navigation.
float SnapToNavMesh(Vector3* out, const Vector3& point, int32_t layerA, int32_t layerB) {
  const int32_t layer = layerA | layerB;
  bfx::AreaHandle area;
  if (layer >= 0 && layer < kNavLayers)
    GetAIMiddleware().GetNavAreaAtPosition(&area, point, static_cast<uint32_t>(layer), kSnapSearchRange);
  if (!area.IsValid()) {
    *out = point;
    return -1.0f;
  }
  NavigationQueries& nav = GetNavigationQueries();
  *out = nav.ClosestPoint(area, point);
  float moved = Offset(*out, -point.x, -point.y, -point.z).LengthSquared();
  if (moved > kSnapPullSquared) {
    const Vector3 centre = nav.Centre(area);
    Vector3 towards = Offset(centre, -out->x, -out->y, -out->z);
    const float distance = towards.Length();
    // The centre is farther than the pull, so the step cannot overshoot it and the division is
    // never by zero. With the centre 1000 away the step is 0.25, which moves the point 250.
    if (distance > kSnapPull) {
      const float step = kSnapPull / distance;
      *out = Offset(*out, towards.x * step, towards.y * step, towards.z * step);
      // Measured again, since the pull changed how far the point ended up from the input.
      moved = Offset(*out, -point.x, -point.y, -point.z).LengthSquared();
    }
  }
  return moved;
}

// `out` must have space for two segments, as the count depends on `target`.
uint32_t HazardProbeSegments(const Vector3& start, const Vector3* target, Vector3 (*out)[2]) {
  if (target != nullptr) {
    Vector3 n = Offset(*target, -start.x, -start.y, -start.z);
    n.NormalizeOrZero();
    // From (0, 0, 0) to (100, 0, 0) the line runs from (-75, 0, 10) to (175, 0, 10). A target
    // equal to the start gives a zero direction, and the line shrinks to a point.
    out[0][0] = Offset(start, -kProbeOverreach * n.x, -kProbeOverreach * n.y, kProbeRise - kProbeOverreach * n.z);
    out[0][1] = Offset(*target, kProbeOverreach * n.x, kProbeOverreach * n.y, kProbeRise + kProbeOverreach * n.z);
    return 1;
  }
  const float h = kProbeHalfSide;
  out[0][0] = Offset(start, h, h, kProbeDiagonalRise);
  out[0][1] = Offset(start, -h, -h, kProbeDiagonalRise);
  out[1][0] = Offset(start, h, -h, kProbeDiagonalRise);
  out[1][1] = Offset(start, -h, h, kProbeDiagonalRise);
  return 2;
}

bool ProbeHazard(Instance* instance, const Vector3* origin, const Vector3* target) {
  // One of the two must be there, because `origin` is dereferenced below when there is no
  // instance.
  if (instance == nullptr && origin == nullptr) return false;
  CollisionWorld& world = GetCollisionWorld();
  if (!world.IsInitialised()) return false;
  Vector3 segments[2][2];
  const uint32_t count = HazardProbeSegments(instance != nullptr ? instance->position : *origin, target, segments);
  for (uint32_t i = 0; i < count; ++i) {
    SimpleRayHit hit;
    if (world.RayCastSimple(kHazardRayFlags, segments[i][0], segments[i][1], &hit, instance)) return true;
  }
  return false;
}

float DistanceSquaredFromPlayerCamera(Player& player, const Vector3& point) {
  // The player's own position stands in when no camera view is available; without an instance the
  // distance is taken from the world origin.
  Vector3 eye = player.instance != nullptr ? player.instance->position : Vector3{};
  PlayerCameraView view;
  if (player.instance != nullptr && GetPlayerCameraService().GetView(*player.instance, &view))
    eye = {view.world.m[3][0], view.world.m[3][1], view.world.m[3][2], 0.0f};
  return Offset(point, -eye.x, -eye.y, -eye.z).LengthSquared();
}

Euler UseSpotWorldOrientation(const UseSpot* spot) {
  const UseRecord* record = spot != nullptr ? spot->owner.Get() : nullptr;
  if (record == nullptr) return {};
  Matrix recordFrame;
  recordFrame.FromEuler({record->angles[0], record->angles[1], record->angles[2], kEulerOrderDefault});
  Matrix spotFrame;
  spotFrame.FromEuler({spot->angles[0], spot->angles[1], spot->angles[2], kEulerOrderDefault});
  Matrix world;
  // Composed as matrices because Euler angles of two rotations cannot simply be added, and the
  // operand order matters: swapping them gives another orientation.
  MatrixMultiply(&world, spotFrame, recordFrame);  // the record's rotation, then the spot's
  Euler angles;
  angles.FromMatrix(world);
  return angles;
}

Matrix UsableObjectFrame(const UsableObject& object) {
  Matrix frame;
  // The object's own frame is copied first so that it is ready as the fallback when the attachment
  // does not resolve. The stored frame must not be larger than the matrix.
  std::memcpy(frame.m, object.frame, sizeof object.frame);
  if ((object.placement & UsableObject::kAttached) == 0) return frame;
  Instance* owner = FindInstanceByIntroID(object.attachIntroId);
  Matrix segment;
  if (owner != nullptr && FindInstanceSegmentMatrix(owner, object.attachKind, object.attachIndex, segment)) return segment;
  return frame;
}

bool MarkerPosition(Instance* instance, const MarkerReference& marker, Vector3* out) {
  return ResolvePointSpecPosition(out, instance, marker);
}

// The result is squared, despite the name: players 3 and 5 away give 9.
float NearestPlayerDistance(const Vector3& point) {
  float nearest = kNoPlayerDistance;
  PlayerList& players = GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) {
    const Instance* character = players.At(i).instance;
    if (character == nullptr) continue;
    const float distanceSquared = Offset(point, -character->position.x, -character->position.y, -character->position.z).LengthSquared();
    // The negative start value lets the first character found set the distance; player entries
    // without a character are passed over.
    if (nearest < 0.0f || distanceSquared < nearest) nearest = distanceSquared;
  }
  return nearest;
}

}  // namespace zyn
