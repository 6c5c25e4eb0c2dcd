/*
 * Decides whether a candidate stands where an interaction with an owner may happen. A point of
 * interest is turned into a world frame on the owner, the candidate's tested point is brought into
 * that frame, and the zone shapes are then measured around the origin. PassesVolumeTests combines
 * zones, facing and sight, while IsInInteractRange uses only distances and the profile's own
 * conditions. The functions keep no state between calls, so frames are rebuilt for each test. The
 * last three functions switch one bit of an instance's proxy mask.
 */
#include "game/components/interact/InteractVolumes.h"

#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/EntryInstances.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/PlayerInteractState.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/weapons/MountedWeaponSeats.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"

namespace zyn {

namespace interact_volumes {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr uint8_t kModelMatrixKind = 1;
constexpr uint8_t kMarkerKind = 2;
// The point kind that selects model matrix 1; other values select matrix 0.
constexpr uint32_t kSecondMatrixPoint = 1;
/// The proxy mask bit an interaction profile switches.
constexpr uint32_t kInteractProxyBit = 9;
/// The collision kinds that block sight.
constexpr uint32_t kSightMask = 0x52418C7;

Matrix Identity() {
  Matrix m;
  m.SetIdentity();
  return m;
}

// The first model matrix, or the identity.
Matrix FirstMatrix(const Instance& instance) {
  Matrix m = Identity();
  GetModelMatrix(instance, 0, m);
  return m;
}

// The marker's position with the instance's first matrix's rotation; false without the marker.
bool MarkerFrame(const Instance& instance, uint32_t key, Matrix& out) {
  Vector3 at{};
  if (!const_cast<Instance&>(instance).GetMarkerPosition(at, key)) return false;
  out = FirstMatrix(instance);
  out.SetTranslation(at);
  return true;
}

// Kind 1 takes a model matrix, kind 2 a marker, and other kinds choose by the sign of the index. A
// missing marker or bone falls back to the first matrix, but kind 1 falls back to the identity,
// which puts the point at the world origin.
Matrix BaseFrame(const PointOfInterest& poi, const Instance& instance) {
  Matrix base = Identity();
  if (poi.kind == kModelMatrixKind) {
    if (poi.index >= 0) GetModelMatrix(instance, static_cast<uint32_t>(poi.index), base);
    return base;
  }
  if (poi.kind == kMarkerKind) {
    // The cast to 16 bits makes a negative index a large key: -1 looks up marker 65535.
    if (!MarkerFrame(instance, static_cast<uint16_t>(poi.index), base)) base = FirstMatrix(instance);
    return base;
  }
  if (poi.index >= 0) {
    const TransformComponent* transform = TransformComponent::Of(&instance);
    if (transform != nullptr && static_cast<uint32_t>(poi.index) < transform->matrixCount)
      return transform->GetBoneMatrix(poi.index);
    return FirstMatrix(instance);
  }
  // A negative index holds a negated marker key, so -12 looks up marker 12. It is widened before
  // the sign is turned.
  if (!MarkerFrame(instance, static_cast<uint32_t>(-static_cast<int32_t>(poi.index)), base)) base = FirstMatrix(instance);
  return base;
}

// p in the frame of the volume's point of interest on its owner.
Vector3 LocalPoint(const InteractVolume& volume, const Instance& owner, const Instance& candidate) {
  Matrix frame, inverse, tested;
  GetPoiFrame(frame, volume.poi, owner);
  // This inverse holds only for a rotation with a translation, so the frame must carry no scale.
  MatrixOrthoInverse(&inverse, frame);
  GetTestedPoint(tested, candidate, volume.pointKind);
  return TransformPoint(tested.GetTranslation(), inverse);
}

// The horizontal angle between two vectors; false when either has no horizontal length.
bool HorizontalAngle(const Vector3& a, const Vector3& b, float& angle) {
  const float lengths = a.LengthXY() * b.LengthXY();
  // Written as a negated comparison so that NaN is refused too; the second test catches lengths
  // that overflow to infinity.
  if (!(lengths > 0.0f) || !std::isfinite(lengths)) return false;
  angle = SafeAcos(DotXY(a, b) / lengths);
  return true;
}

bool InSphere(const Vector3& p, float radius) { return p.Length() < radius; }
// The height is centred on the point of interest: a height of 2 accepts z between -1 and 1. Limits
// are strict, so a radius or height of 0 accepts nothing.
bool InCylinder(const Vector3& p, float radius, float height) {
  return std::fabs(p.z) < height * 0.5f && p.LengthXY() < radius;
}
bool InSector(const Vector3& p, float radius, float height, float angleDegrees) {
  if (!InCylinder(p, radius, height)) return false;
  const Vector3 forward{0.0f, -1.0f, 0.0f, 0.0f};
  float angle = 0.0f;
  // The angle is the full opening around the -y axis: 90 degrees accepts 45 to each side. A point
  // straight above or below the centre has no horizontal direction and is refused, however wide
  // the sector.
  return HorizontalAngle(p, forward, angle) && angle < angleDegrees * kDegreesToRadians * 0.5f;
}

// The zone whose parameters start at dims[first], as `plainShape` (0 sphere, 1 cylinder, 2 sector).
bool InZone(uint32_t plainShape, const float* dims, const Vector3& p) {
  switch (plainShape) {
    case 0: return InSphere(p, dims[0]);
    case 1: return InCylinder(p, dims[0], dims[1]);
    case 2: return InSector(p, dims[0], dims[1], dims[2]);
    default: return false;
  }
}

bool SightClear(const Vector3& from, const Vector3& to, const Instance& owner) {
  SimpleRayHit hit{};
  return !RayCastGameWorld(kSightMask, from, to, &hit, const_cast<Instance*>(&owner));
}

// A sphere swept from the candidate to the point of interest: clear when it meets nothing, or
// when the first thing it meets is a body of the volume's owner.
bool SweptSightClear(const Vector3& from, const Vector3& to, float radius, const Instance& owner) {
  const GeomSphere sphere(Vector3{0.0f, 0.0f, 0.0f, 1.0f}, radius);
  RayHit hit{};
  // The owner isn't handed to this cast, unlike in SightClear, so its own body can be the first
  // thing struck. The lines below sort that case out.
  if (!GetCollisionWorld().RayCast(kSightMask, from, to, &hit, nullptr, &sphere)) return true;
  // Only a dynamic hit with an entry can be traced to an instance; anything else counts as an
  // obstacle.
  if (hit.kind != kRayHitDynamic || hit.entry == nullptr) return false;
  Instance* struck = nullptr;
  const CollisionPrimRef* primitive = nullptr;
  return GetEntryInstances().GetShapeUser(*hit.entry, &struck, &primitive) && struck == &owner;
}

bool KeyListed(const InteractProfile& profile, uint32_t key) {
  for (uint32_t i = 0; i < profile.keyCount; ++i)
    if (profile.keys[i] == key) return true;
  return false;
}

// An instance that is no player, or a player without interact state, counts as not busy.
bool IsBusyPlayer(const Instance& instance) {
  PlayerNeighbour& players = GetPlayerNeighbour();
  if (!players.IsPlayer(instance)) return false;
  const PlayerInteractState* state = players.InteractStateOf(instance);
  return state != nullptr && state->busy != 0;
}

}  // namespace interact_volumes



bool GetModelMatrix(const Instance& instance, uint32_t index, Matrix& out) {
  const TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform != nullptr && transform->RootMatrix() != nullptr) {
    if (index == 0) {
      out = *transform->RootMatrix();
      return true;
    }
    if (index >= transform->matrixCount) return false;
    out = transform->GetBoneMatrix(static_cast<int32_t>(index));
    return true;
  }
  // Without a root matrix only index 0 has an answer, the placement. Other indices fail with `out`
  // unwritten, and BaseFrame relies on that to keep its identity.
  if (index != 0) return false;
  out.SetIdentity();
  instance.GetWorldMatrix(out);
  return true;
}

// The point's own offset and rotation are applied inside the base frame that BaseFrame picks, so
// they move and turn with the instance.
void GetPoiFrame(Matrix& out, const PointOfInterest* poi, const Instance& instance) {
  if (poi == nullptr) {
    out = interact_volumes::FirstMatrix(instance);
    return;
  }
  const Matrix base = interact_volumes::BaseFrame(*poi, instance);
  Matrix local;
  local.FromEuler(Euler{poi->rotation[0] * interact_volumes::kDegreesToRadians, poi->rotation[1] * interact_volumes::kDegreesToRadians,
                        poi->rotation[2] * interact_volumes::kDegreesToRadians, kEulerOrderDefault});
  local.SetTranslation(Vector3{poi->position[0], poi->position[1], poi->position[2], 1.0f});
  if (poi->headingOnly == 0) {
    MatrixMultiply(&out, base, local);  // local first, then the base
    return;
  }
  // Only the base's turn about z is kept, so the frame stays upright on a tilted object. The
  // base's position and the point's full local rotation still apply.
  Euler heading;
  heading.FromMatrix(base);
  heading.x = 0.0f;
  heading.y = 0.0f;
  Matrix reduced;
  reduced.FromEuler(heading);
  reduced.SetTranslation(base.GetTranslation());
  MatrixMultiply(&out, reduced, local);
}

void GetTestedPoint(Matrix& out, const Instance& candidate, uint32_t pointKind) {
  // With the identity as fallback, a candidate lacking the matrix is tested as if it stood at the
  // world origin.
  if (!GetModelMatrix(candidate, pointKind == interact_volumes::kSecondMatrixPoint ? 1 : 0, out)) out.SetIdentity();
}

float GetVolumeReach(const InteractVolume& volume) {
  const float* d = volume.dims;
  switch (static_cast<VolumeShape>(volume.shape)) {
    case VolumeShape::kSphere: return d[0];
    case VolumeShape::kCylinder:
    // The distance from the centre to the rim of the top or bottom: radius 3 and height 8 give
    // sqrt(9 + 16) = 5. A sector's angle is ignored, which keeps the bound valid but loose.
    case VolumeShape::kSector: return std::sqrt(d[0] * d[0] + (d[1] * 0.5f) * (d[1] * 0.5f));
    case VolumeShape::kSphereInner: return d[1];
    // Shapes with an inner zone store its parameters first, so the outer radius and height start
    // at d[2] here and at d[3] for a sector.
    case VolumeShape::kCylinderInner: return std::sqrt(d[2] * d[2] + (d[3] * 0.5f) * (d[3] * 0.5f));
    case VolumeShape::kSectorInner: return std::sqrt(d[3] * d[3] + (d[4] * 0.5f) * (d[4] * 0.5f));
    default: return 0.0f;
  }
}

bool IsInInnerZone(const InteractVolume& volume, const Instance& owner, const Instance& candidate) {
  if (volume.shape < static_cast<uint32_t>(VolumeShape::kSphereInner) ||
      volume.shape > static_cast<uint32_t>(VolumeShape::kSectorInner))
    return false;
  // Inner-zone shapes follow the three plain ones in the same order, so subtracting 3 gives the
  // plain shape, and the inner parameters start at dims[0].
  return interact_volumes::InZone(volume.shape - 3, volume.dims, interact_volumes::LocalPoint(volume, owner, candidate));
}

bool IsInOuterZone(const InteractVolume& volume, const Instance& owner, const Instance& candidate) {
  const Vector3 p = interact_volumes::LocalPoint(volume, owner, candidate);
  switch (static_cast<VolumeShape>(volume.shape)) {
    case VolumeShape::kSphere:
    case VolumeShape::kCylinder:
    case VolumeShape::kSector: return interact_volumes::InZone(volume.shape, volume.dims, p);
    // The offset skips the inner zone's parameters: one for a sphere, two for a cylinder, three
    // for a sector. It has to agree with the indices in GetVolumeReach.
    case VolumeShape::kSphereInner: return interact_volumes::InZone(0, volume.dims + 1, p);
    case VolumeShape::kCylinderInner: return interact_volumes::InZone(1, volume.dims + 2, p);
    case VolumeShape::kSectorInner: return interact_volumes::InZone(2, volume.dims + 3, p);
    default: return false;
  }
}

// Measures how far the candidate's forward axis, -y of its tested matrix, is turned from the
// direction to the point of interest, ignoring height. A facing angle of 120 allows 60 degrees to
// either side. A candidate directly above or below the point has no such direction and fails.
bool PassesFacingTest(const InteractVolume& volume, const Instance& owner, const Instance& candidate) {
  if ((volume.flags & InteractVolume::kFacing) == 0) return true;
  Matrix frame, tested;
  GetPoiFrame(frame, volume.poi, owner);
  GetTestedPoint(tested, candidate, volume.pointKind);
  const Vector3 forward = TransformVector(Vector3{0.0f, -1.0f, 0.0f, 0.0f}, tested);
  Vector3 toPoi = frame.GetTranslation();
  toPoi.SubAssign(tested.GetTranslation());
  float angle = 0.0f;
  return interact_volumes::HorizontalAngle(forward, toPoi, angle) && angle < volume.facingAngle * interact_volumes::kDegreesToRadians * 0.5f;
}

bool PassesLineOfSight(const InteractVolume& volume, const Instance& owner, const Instance& candidate) {
  if ((volume.flags & InteractVolume::kLineOfSight) == 0) return true;
  Matrix frame, tested;
  GetPoiFrame(frame, volume.poi, owner);
  GetTestedPoint(tested, candidate, volume.pointKind);
  const Vector3 poi = frame.GetTranslation();
  const Vector3 point = tested.GetTranslation();
  // A positive radius replaces the thin rays with one sweep, and the reverse-ray flag is then not
  // looked at.
  if (volume.sightRadius > 0.0f) return interact_volumes::SweptSightClear(point, poi, volume.sightRadius, owner);
  if (!interact_volumes::SightClear(poi, point, owner)) return false;
  // With the flag set, both directions must be clear.
  return (volume.flags & InteractVolume::kReverseRay) == 0 || interact_volumes::SightClear(point, poi, owner);
}

// The inner zone excuses the candidate from facing, but not from the sight test. Sight comes last,
// so rays are cast only for a candidate that has passed the zones.
bool PassesVolumeTests(const InteractVolume& volume, const Instance& owner, const Instance& candidate) {
  const bool inside = IsInInnerZone(volume, owner, candidate) ||
                      (IsInOuterZone(volume, owner, candidate) && PassesFacingTest(volume, owner, candidate));
  return inside && PassesLineOfSight(volume, owner, candidate);
}

// Compares distances only; zone shapes, facing and sight are left to PassesVolumeTests.
bool IsInInteractRange(const Instance& candidate, const Instance& owner, const InteractProfile* profile, uint32_t key) {
  if (profile == nullptr || !candidate.IsNetMaster()) return false;
  // A busy-gated profile never looks at `key`; the two conditions are alternatives.
  if ((profile->flags & InteractProfile::kBusyGated) != 0) {
    if (interact_volumes::IsBusyPlayer(candidate)) return false;
  } else if (!interact_volumes::KeyListed(*profile, key)) {
    return false;
  }
  const InteractVolume* volume = profile->range;
  if (volume == nullptr) return false;
  const float reach = GetVolumeReach(*volume);
  // The extra reach widens only the first test, between the two placements. With reach 5 and extra
  // 2, the owner may be 7 away, but the point of interest still no more than 5. This test needs no
  // frames, so distant owners are dropped before any are built.
  const float ownerReach = reach + volume->extraReach;
  Vector3 apart = candidate.position;
  apart.SubAssign(owner.position);
  if (apart.LengthSquared() > ownerReach * ownerReach) return false;
  Matrix frame, tested;
  GetPoiFrame(frame, volume->poi, owner);
  GetTestedPoint(tested, candidate, volume->pointKind);
  Vector3 toPoi = frame.GetTranslation();
  toPoi.SubAssign(tested.GetTranslation());
  if (toPoi.LengthSquared() > reach * reach) return false;
  // Checked for gated and keyed profiles alike, since the owner may itself be a player.
  return !interact_volumes::IsBusyPlayer(owner);
}

// Modes other than these two leave the bit as it was, so a value set by an earlier profile stays
// until something clears it.
void ApplyProfileProxyBit(Instance& instance, const InteractProfile& profile) {
  ProxyComponent* proxy = FindProxyComponent(&instance);
  if (proxy == nullptr) return;
  if (profile.alignmentMode == static_cast<uint32_t>(AlignmentMode::kSingle))
    proxy->SetMaskBit(false, interact_volumes::kInteractProxyBit);
  else if (profile.alignmentMode == static_cast<uint32_t>(AlignmentMode::kPerCharacterType))
    proxy->SetMaskBit(true, interact_volumes::kInteractProxyBit);
}

void ClearProfileProxyBit(Instance& instance, const InteractProfile& profile, bool force) {
  ProxyComponent* proxy = FindProxyComponent(&instance);
  // `force` clears the bit even for a profile whose mode is kNone.
  if (proxy != nullptr && (force || profile.alignmentMode != static_cast<uint32_t>(AlignmentMode::kNone)))
    proxy->SetMaskBit(false, interact_volumes::kInteractProxyBit);
}

void ClearEntryProxyBit(const MountedWeaponSeats& list, int32_t index, Instance& instance) {
  // The sign is tested before the cast, and both tests come before the seat is read.
  if (list.seats == nullptr || index < 0 || static_cast<uint32_t>(index) >= list.count) return;
  if (list.seats[index].proxyWord == 0) return;
  if (ProxyComponent* proxy = FindProxyComponent(&instance)) proxy->SetMaskBit(false, interact_volumes::kInteractProxyBit);
}

}  // namespace zyn
