/*
 * Gives geometric access to volumes and portals whose planes and vertices stay in the loaded data,
 * found by stepping past each record's header. FindExit is the step on which ray walks are built:
 * it picks the face a segment leaves through, then asks the portals linked to that face whether
 * they contain the hit point. Indices are not checked here, so the records must have passed the
 * chunk check first. A set owns its volumes and portals and deletes both.
 */
#include "bfx/planner3d/volumes/Volume.h"

#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// A segment starting this share of the unit length outside a face does not leave through it.
constexpr float kExitTolerance = 0.0001f;

Vec3 FloatsAt(const float* at) { return {at[0], at[1], at[2]}; }

}  // namespace

// The mask is copied out of the record, so writing one later leaves the other as it was.
Volume::Volume(VolumeSet* owner, VolumeRecordHeader* data, int32_t indexInSet)
    : set(owner), record(data), index(indexInSet), mask(data->mask), portals(kCategoryPlanner3D) {}

VolumePlane Volume::GetPlane(int32_t i) const {
  const auto* plane = reinterpret_cast<const VolumePlaneRecord*>(record + 1) + i;
  return {FloatsAt(plane->normal), plane->d};
}

int32_t Volume::CopyPlanes(VolumePlane* out) const {
  const int32_t count = PlaneCount();
  for (int32_t i = 0; i < count; ++i) out[i] = GetPlane(i);
  return count;
}

// The references start right after the last plane: with 6 planes that is 12 + 6 x 16 = 108 bytes
// from the record.
VolumePortalRef* Volume::PortalRefs() const {
  return reinterpret_cast<VolumePortalRef*>(reinterpret_cast<VolumePlaneRecord*>(record + 1) + record->planeCount);
}

Vec3 Volume::ClosestPoint(const Vec3& p) const {
  VolumePlane planes[kMaxVolumePlanes];
  // CopyPlanes does not know the array's size; it fits because the chunk check refuses volumes
  // with more than kMaxVolumePlanes planes.
  return ClosestPointOfPlanes(planes, CopyPlanes(planes), p);
}

bool Volume::FindExit(const Vec3& start, Vec3* end, int32_t excludedA, int32_t excludedB, int32_t* face,
                      VolumePortal** portal) const {
  const float tolerance = kExitTolerance * GetWorldScale();
  const Vec3 along = *end - start;
  float best = kMaxFloat;
  int32_t bestFace = -1;
  for (int32_t i = 0; i < PlaneCount(); ++i) {
    if (i == excludedA || i == excludedB) continue;
    const VolumePlane plane = GetPlane(i);
    const float outside = SignedDistance(plane, start);
    const float outward = Dot(plane.normal, along);
    if (outside >= tolerance || outward <= 0.0f || !(outward > kEpsilon)) continue;
    // t is the share of the segment covered when it meets the plane. A start 2 inside a face, on a
    // segment that moves 8 outwards, gives 2 / 8 = 0.25; above 1 the face lies past the segment's
    // end.
    const float t = -outside / outward;
    if (t < 0.0f || t > 1.0f) continue;
    // The comparison is strict, so where two faces are hit at the same t, as on an edge, the lower
    // index wins.
    if (t < best) {
      best = t;
      bestFace = i;
    }
  }
  *face = bestFace;
  *portal = nullptr;
  if (bestFace < 0) return false;
  *end = start + along * best;
  for (const VolumePortalLink& link : portals) {
    if (link.face == bestFace && link.portal->Contains(*end, 0.0f)) {
      *portal = link.portal;
      break;
    }
  }
  return true;
}

VolumePortal::VolumePortal(VolumeSet* owner, VolumePortalRecordHeader* data, Volume* a, Volume* b, bool dynamicRecord)
    : set(owner), record(data), sideA(a), sideB(b), dynamic(dynamicRecord) {
  // The vertices must already be in place and in native byte order, since the centroid is worked
  // out once, here.
  const int32_t count = VertexCount();
  Vec3 sum{0.0f, 0.0f, 0.0f};
  for (int32_t i = 0; i < count; ++i) sum = sum + Vertex(i);
  if (count > 0) centroid = sum * (1.0f / static_cast<float>(count));
}

Vec3 VolumePortal::Vertex(int32_t i) const {
  return FloatsAt(reinterpret_cast<const float*>(record + 1) + kVertexWords * static_cast<size_t>(i));
}

Volume* VolumePortal::Other(const Volume* volume) const {
  if (volume == sideA) return sideB;
  if (volume == sideB) return sideA;
  return nullptr;
}

bool VolumePortal::GetPlane(VolumePlane* out) const {
  return VertexCount() >= 3 && PlaneThroughPoints(Vertex(0), Vertex(1), Vertex(2), out);
}

bool VolumePortal::Contains(const Vec3& point, float tolerance) const {
  VolumePlane plane;
  if (!GetPlane(&plane)) return false;
  const int32_t count = VertexCount();
  for (int32_t i = 0; i < count; ++i) {
    // The first edge runs from the last vertex to vertex 0, which closes the polygon.
    const Vec3 from = Vertex(i == 0 ? count - 1 : i - 1);
    const Vec3 edge = Vertex(i) - from;
    // The polygon winds round the normal of its first three vertices: inside lies to the
    // left of every edge.
    const Vec3 c = Cross(edge, point - from);
    // The cross product's length is the edge length times the point's distance from the edge line,
    // so comparing squares avoids a root. For an edge of length 2 and a point 0.5 outside, the
    // left side is 1: a tolerance of 0.25 gives 0.25 and refuses the point, 0.5 gives 1 and keeps
    // it.
    if (Dot(c, c) > Dot(edge, edge) * tolerance * tolerance && Dot(c, plane.normal) < 0.0f) return false;
  }
  return true;
}

VolumeSet::VolumeSet(Space* owner, const void* fromImage, VolumeSetHeader* data, int32_t setId)
    : space(owner), image(fromImage), header(data), volumes(kCategoryPlanner3D), portals(kCategoryPlanner3D), id(setId) {}

VolumeSet::~VolumeSet() {
  for (VolumePortal* portal : portals) DeletePortal(portal);
  for (Volume* volume : volumes) delete volume;
}

// Only a join's record is freed; the others are part of the loaded data. The pointer is not taken
// out of portals, which lets the destructor call this while looping over that array; other callers
// have to remove it themselves.
void VolumeSet::DeletePortal(VolumePortal* portal) {
  if (portal->dynamic) FreeToSystem(portal->record);
  delete portal;
}

Box VolumeSet::GetBox() const {
  return {{header->boxMin[0], header->boxMin[1], header->boxMin[2]}, {header->boxMax[0], header->boxMax[1], header->boxMax[2]}};
}

}  // namespace bfx
