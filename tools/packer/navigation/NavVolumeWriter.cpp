/*
 * Writes sets of flight volumes as the body of one chunk, working out the portals between touching
 * boxes on the way. PutSet finds a set's portals before writing anything, because the counts and
 * each volume's references come ahead of the portals themselves. Volume and portal indices start
 * again at 0 in each set, so sets never refer to one another. Words are stored in the requested
 * order as they are appended, with no swap afterwards.
 */
#include "tools/packer/navigation/NavVolumeWriter.h"

#include <algorithm>
#include <cmath>

#include "bfx/planner3d/volumes/VolumeChunkLayout.h"

namespace packer {
namespace {

// Box faces touch when their coordinates differ by less than this.
constexpr float kTouchTolerance = 1.0e-4f;

// Volumes are given by their index in the set, and faces by their index in the plane list
// BoxPlanes returns.
struct PortalSource {
  int32_t volumeA;
  int32_t volumeB;
  int32_t faceA;
  int32_t faceB;
  std::vector<bfx::Vec3> vertices;
};

float Axis(const bfx::Vec3& v, int axis) { return bfx::ComponentOnAxis(v, axis); }

// `axis`, `u` and `v` must be three different axes; a repeated one would overwrite a component and
// leave another at 0.
bfx::Vec3 WithAxes(int axis, float along, int u, float uValue, int v, float vValue) {
  float c[3] = {0.0f, 0.0f, 0.0f};
  c[axis] = along;
  c[u] = uValue;
  c[v] = vValue;
  return {c[0], c[1], c[2]};
}

// The portal where box a's + face on `axis` touches box b's - face, when their overlap has area.
bool TouchingFaces(const NavVolumeSource& a, const NavVolumeSource& b, int axis, PortalSource* out) {
  // Tests one direction only; PortalsOf covers the other by passing the same boxes swapped. A
  // small gap or overlap within the tolerance still counts as touching.
  if (std::fabs(Axis(a.boxMax, axis) - Axis(b.boxMin, axis)) >= kTouchTolerance) return false;
  // The two remaining axes in cyclic order: axis 1 gives u = 2 and v = 0.
  const int u = (axis + 1) % 3;
  const int v = (axis + 2) % 3;
  const float u0 = std::max(Axis(a.boxMin, u), Axis(b.boxMin, u));
  const float u1 = std::min(Axis(a.boxMax, u), Axis(b.boxMax, u));
  const float v0 = std::max(Axis(a.boxMin, v), Axis(b.boxMin, v));
  const float v1 = std::min(Axis(a.boxMax, v), Axis(b.boxMax, v));
  // Spans 0..4 and 2..6 overlap in 2..4. Boxes that meet just at an edge or corner have no width
  // on some axis, and separated ones a negative width, so neither gets a portal.
  if (!(u1 - u0 > kTouchTolerance) || !(v1 - v0 > kTouchTolerance)) return false;
  const float at = Axis(a.boxMax, axis);
  // Must agree with the order of BoxPlanes, + before - for each axis: on y the faces are 2 and 3.
  out->faceA = 2 * axis;      // + face
  out->faceB = 2 * axis + 1;  // - face
  // Goes round the rectangle corner by corner, on a's face, so a gap within the tolerance is
  // settled in favour of a's coordinate.
  out->vertices = {WithAxes(axis, at, u, u0, v, v0), WithAxes(axis, at, u, u1, v, v0), WithAxes(axis, at, u, u1, v, v1),
                   WithAxes(axis, at, u, u0, v, v1)};
  return true;
}

std::vector<PortalSource> PortalsOf(const NavVolumeSetSource& set) {
  std::vector<PortalSource> portals;
  const auto count = static_cast<int32_t>(set.volumes.size());
  for (int32_t i = 0; i < count; ++i) {
    for (int32_t j = 0; j < count; ++j) {
      // Volumes with planes of their own are left out, as the face numbers hold only for the six
      // planes of a box.
      if (i == j || !set.volumes[i].planes.empty() || !set.volumes[j].planes.empty()) continue;
      for (int axis = 0; axis < 3; ++axis) {
        PortalSource portal;
        if (!TouchingFaces(set.volumes[i], set.volumes[j], axis, &portal)) continue;
        portal.volumeA = i;
        portal.volumeB = j;
        portals.push_back(portal);
      }
    }
  }
  return portals;
}

void PutVec(std::vector<uint8_t>& out, const bfx::Vec3& v, WordOrder order) {
  PutFloatWord(out, v.x, order);
  PutFloatWord(out, v.y, order);
  PutFloatWord(out, v.z, order);
}

void PutSet(std::vector<uint8_t>& out, const NavVolumeSetSource& set, WordOrder order) {
  const std::vector<PortalSource> portals = PortalsOf(set);
  bfx::Vec3 lo{0.0f, 0.0f, 0.0f};
  bfx::Vec3 hi{0.0f, 0.0f, 0.0f};
  for (size_t i = 0; i < set.volumes.size(); ++i) {
    // The first volume sets the bounds, so the zero start cannot stretch them towards the origin.
    // A set without volumes keeps a zero box.
    lo = i == 0 ? set.volumes[i].boxMin : bfx::Vec3Min(lo, set.volumes[i].boxMin);
    hi = i == 0 ? set.volumes[i].boxMax : bfx::Vec3Max(hi, set.volumes[i].boxMax);
  }
  PutVec(out, lo, order);
  PutVec(out, hi, order);
  PutWord(out, static_cast<uint32_t>(set.volumes.size()), order);
  PutWord(out, static_cast<uint32_t>(portals.size()), order);
  for (size_t i = 0; i < set.volumes.size(); ++i) {
    const NavVolumeSource& volume = set.volumes[i];
    const std::vector<VolumeSourcePlane> planes =
        volume.planes.empty() ? BoxPlanes(volume.boxMin, volume.boxMax) : volume.planes;
    std::vector<std::pair<int32_t, int32_t>> refs;
    // Each portal is referenced from both its volumes, each with its own face. If volume 0 touches
    // volume 1 on +x as portal 0, volume 0 lists (0, 0) and volume 1 lists (0, 1).
    for (size_t p = 0; p < portals.size(); ++p) {
      if (portals[p].volumeA == static_cast<int32_t>(i)) refs.emplace_back(static_cast<int32_t>(p), portals[p].faceA);
      if (portals[p].volumeB == static_cast<int32_t>(i)) refs.emplace_back(static_cast<int32_t>(p), portals[p].faceB);
    }
    PutWord(out, volume.mask, order);
    PutWord(out, static_cast<uint32_t>(planes.size()), order);
    PutWord(out, static_cast<uint32_t>(refs.size()), order);
    for (const VolumeSourcePlane& plane : planes) {
      PutVec(out, plane.normal, order);
      PutFloatWord(out, plane.d, order);
    }
    for (const auto& [portal, face] : refs) {
      PutWord(out, static_cast<uint32_t>(portal), order);
      PutWord(out, static_cast<uint32_t>(face), order);
    }
  }
  for (const PortalSource& portal : portals) {
    PutWord(out, static_cast<uint32_t>(portal.volumeA), order);
    PutWord(out, static_cast<uint32_t>(portal.volumeB), order);
    PutWord(out, static_cast<uint32_t>(portal.vertices.size()), order);
    for (const bfx::Vec3& vertex : portal.vertices) PutVec(out, vertex, order);
  }
}

}  // namespace

// Leaves `planes` empty, which marks the volume as a plain box: PutSet then derives the planes,
// and PortalsOf considers it for portals.
NavVolumeSource BoxVolume(const bfx::Vec3& boxMin, const bfx::Vec3& boxMax, uint32_t mask) {
  NavVolumeSource volume;
  volume.boxMin = boxMin;
  volume.boxMax = boxMax;
  volume.mask = mask;
  return volume;
}

// Normals point outwards and `d` is the normal's dot product with a point on the face, hence the
// negated low corner. A box from 2 to 5 on x gives 5 for +x and -2 for -x.
std::vector<VolumeSourcePlane> BoxPlanes(const bfx::Vec3& lo, const bfx::Vec3& hi) {
  return {{{1.0f, 0.0f, 0.0f}, hi.x},  {{-1.0f, 0.0f, 0.0f}, -lo.x}, {{0.0f, 1.0f, 0.0f}, hi.y},
          {{0.0f, -1.0f, 0.0f}, -lo.y}, {{0.0f, 0.0f, 1.0f}, hi.z},  {{0.0f, 0.0f, -1.0f}, -lo.z}};
}

std::vector<uint8_t> WriteVolumeChunk(const std::vector<NavVolumeSetSource>& sets, WordOrder order) {
  std::vector<uint8_t> body;
  PutWord(body, bfx::kVolumeChunkVersion, order);
  PutWord(body, static_cast<uint32_t>(sets.size()), order);
  for (const NavVolumeSetSource& set : sets) PutSet(body, set, order);
  return body;
}

}  // namespace packer
