/*
 * Moves a point through connected volumes, sliding along the faces that stop it. Move spends the
 * time step in passes; each pass either changes the contact state and hands its time back, or
 * casts the step and uses up part of it. A cast that ends at an acceptable portal enters the next
 * volume, and one that ends at a closed face adds that face to the contact. Contact and faces
 * persist between calls of Move, so a new velocity is first tested against the faces already
 * touched.
 */
#include "bfx/mover/mover3d/Surfer3D.h"

#include <cmath>
#include <initializer_list>

#include "bfx/planner3d/volumes/Volume.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

constexpr int32_t kMaxPasses = 10;
// A step shorter than this share of the unit length ends the move.
constexpr float kShortestStep = 1.0f / 1024.0f;
// A position this near a portal (in unit lengths) crosses it.
constexpr float kPortalReach = 8.0f / 1024.0f;
// Velocity leaves a face when it points away by more than this share of its length.
constexpr float kLeaving = 1.0f / 1024.0f;

// Face normals point out of the volume, so a negative product means motion back inside. The
// tolerance keeps rounding in a projected velocity from counting as leaving.
bool Leaves(const Vec3& v, const Vec3& normal) { return Dot(v, normal) < -Vec3Length(v) * kLeaving; }

Vec3 WithoutComponent(const Vec3& v, const Vec3& normal) { return v - normal * Dot(v, normal); }

}  // namespace

void Surfer3D::Place(const Vec3& point, Volume* in) {
  position = point;
  volume = ResourceHandle::To(in);
  contact = kFree;
  faces[0] = faces[1] = faces[2] = -1;
}

Volume* Surfer3D::GetVolume() const { return static_cast<Volume*>(volume.Resolve()); }

// Face indices belong to one volume, so they must be dropped whenever the volume changes.
void Surfer3D::Enter(Volume* next) {
  volume = ResourceHandle::To(next);
  contact = kFree;
  faces[0] = faces[1] = faces[2] = -1;
}

Volume* Surfer3D::PortalNear(Volume* in, int32_t face) const {
  const float reach = kPortalReach * GetWorldScale();
  for (const VolumePortalLink& link : in->portals) {
    if (link.face != face) continue;
    VolumePlane plane;
    // The negated comparison also rejects a NaN distance.
    if (!link.portal->GetPlane(&plane) || !(std::fabs(SignedDistance(plane, position)) <= reach)) continue;
    if (!link.portal->Contains(position, reach)) continue;
    Volume* beyond = link.portal->Other(in);
    if (beyond != nullptr && AcceptsVolume(*beyond)) return beyond;
  }
  return nullptr;
}

void Surfer3D::Move(const Vec3& velocity, float dt) {
  Vec3 v = velocity;
  float time = dt;
  bool done = false;
  for (int32_t pass = 0; pass < kMaxPasses && time > 0.0f && !done; ++pass) {
    // Resolved anew on each pass, since a pass may have entered another volume.
    Volume* in = GetVolume();
    if (in == nullptr || Vec3Length(v) * time < kShortestStep * GetWorldScale()) break;
    time = Pass(in, &v, time, &done);
  }
}

float Surfer3D::Cast(Volume* in, Vec3* v, float time, int32_t excludedA, int32_t excludedB, bool* done) {
  const Vec3 start = position;
  Vec3 end = start + *v * time;
  int32_t face = -1;
  VolumePortal* portal = nullptr;
  if (!in->FindExit(start, &end, excludedA, excludedB, &face, &portal)) {
    position = end;
    *done = true;
    return 0.0f;
  }
  const float full = Vec3Length(*v * time);
  // A step of length 4 stopped after 1 has used 0.25, so three quarters of the time remain for the
  // next pass.
  const float used = full > kEpsilon ? Vec3Length(end - start) / full : 1.0f;
  position = end;
  Volume* beyond = portal != nullptr ? portal->Other(in) : nullptr;
  if (beyond != nullptr && AcceptsVolume(*beyond)) {
    Enter(beyond);
    return time * (1.0f - used);
  }
  const Vec3 normal = in->GetPlane(face).normal;
  // Each closed face hit takes one more freedom from the motion: plane, then edge, then rest in
  // the corner.
  if (contact == kFree) {
    *v = WithoutComponent(*v, normal);
    contact = kOnFace;
    faces[0] = face;
  } else if (contact == kOnFace) {
    *v = WithoutComponent(*v, normal);
    contact = kOnEdge;
    faces[1] = face;
  } else {
    *v = {0.0f, 0.0f, 0.0f};
    contact = kInCorner;
    faces[2] = face;
    *done = true;
  }
  return time * (1.0f - used);
}

float Surfer3D::Pass(Volume* in, Vec3* v, float time, bool* done) {
  switch (contact) {
    case kFree:
      return Cast(in, v, time, -1, -1, done);
    case kOnFace: {
      const Vec3 n = in->GetPlane(faces[0]).normal;
      if (Leaves(*v, n)) {
        contact = kFree;
        faces[0] = -1;
        return time;
      }
      // Sliding can bring the surfer to a portal in the very face it slides on. The cast below
      // excludes that face and would not find it.
      if (Volume* beyond = PortalNear(in, faces[0])) {
        Enter(beyond);
        return time;
      }
      *v = WithoutComponent(*v, n);
      return Cast(in, v, time, faces[0], -1, done);
    }
    case kOnEdge: {
      const Vec3 a = in->GetPlane(faces[0]).normal;
      const Vec3 b = in->GetPlane(faces[1]).normal;
      const bool leavesA = Leaves(*v, a);
      const bool leavesB = Leaves(*v, b);
      if (leavesA || leavesB) {
        if (leavesA && leavesB) {
          contact = kFree;
          faces[0] = faces[1] = -1;
        } else {
          contact = kOnFace;
          // The remaining face moves to slot 0, where the kOnFace case looks for it.
          if (leavesA) faces[0] = faces[1];
          faces[1] = -1;
        }
        return time;
      }
      for (const int32_t face : {faces[0], faces[1]}) {
        if (Volume* beyond = PortalNear(in, face)) {
          Enter(beyond);
          return time;
        }
      }
      // The sign of the edge direction does not matter, as the velocity is projected onto it.
      const Vec3 e = Vec3Normalize(Cross(a, b));
      *v = e * Dot(e, *v);
      return Cast(in, v, time, faces[0], faces[1], done);
    }
    // Reached on a later Move, because entering the corner ends the current one. Faces the new
    // velocity does not leave are packed to the front.
    default: {
      int32_t kept[3];
      int32_t count = 0;
      for (const int32_t face : faces) {
        if (face >= 0 && !Leaves(*v, in->GetPlane(face).normal)) kept[count++] = face;
      }
      if (count == 3) {
        *v = {0.0f, 0.0f, 0.0f};
        *done = true;
        return time;
      }
      // The number of kept faces equals the matching Contact value: 0 free, 1 face, 2 edge.
      contact = count;
      for (int32_t i = 0; i < 3; ++i) faces[i] = i < count ? kept[i] : -1;
      return time;
    }
  }
}

}  // namespace bfx
