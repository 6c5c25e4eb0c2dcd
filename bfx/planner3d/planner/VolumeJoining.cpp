/*
 * Finds pairs of volumes from two sets that share a face and links each pair with a new portal.
 * For each volume of the fresh set, a VolumeCollector narrows the other set to nearby candidates;
 * their planes are then compared, and only for opposed planes are the face polygons built and
 * matched. Both sets must already have their final positions, centres and radii.
 */
#include "bfx/planner3d/planner/VolumeJoining.h"

#include <cmath>
#include <cstring>

#include "bfx/planner3d/queries/VolumeCollector.h"
#include "bfx/planner3d/volumes/Volume.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// Faces match within this share of the unit length.
constexpr float kJoinTolerance = 0.01f;
// Normals face each other when their dot product is within this of -1.
constexpr float kFacingTolerance = 0.01f;

// Walking W's face backwards from its vertex nearest V's first, every pair is within t.
bool FacesMatch(const Vec3* v, const Vec3* w, int32_t count, float t) {
  if (count == 0) return false;
  int32_t start = 0;
  for (int32_t i = 1; i < count; ++i) {
    if (PointDistanceSq(w[i], v[0]) < PointDistanceSq(w[start], v[0])) start = i;
  }
  for (int32_t i = 0; i < count; ++i) {
    // Two faces seen from opposite sides list their corners in opposite order, so w is walked
    // backwards. With four corners and start 1 the order is 1, 0, 3, 2; the second modulo turns
    // the -1 at i = 2 into 3.
    const int32_t at = ((start - i) % count + count) % count;
    if (PointDistanceSq(v[i], w[at]) > t * t) return false;
  }
  return true;
}

void MakePortal(VolumeSet* fresh, Volume* v, int32_t faceV, Volume* w, int32_t faceW, const Vec3* vertices,
                int32_t count) {
  // The vertices follow the header directly in one block, the same layout as a portal record in a
  // chunk.
  const size_t bytes = sizeof(VolumePortalRecordHeader) + sizeof(float) * kVertexWords * static_cast<size_t>(count);
  auto* record = static_cast<VolumePortalRecordHeader*>(AllocFromSystem(bytes, kCategoryPlanner3D));
  record->volumeA = kConsumedIndex;
  record->volumeB = kConsumedIndex;
  record->vertexCount = static_cast<uint32_t>(count);
  auto* floats = reinterpret_cast<float*>(record + 1);
  for (int32_t i = 0; i < count; ++i) std::memcpy(floats + kVertexWords * static_cast<size_t>(i), &vertices[i], sizeof(Vec3));
  auto* portal = new (kCategoryPlanner3D) VolumePortal(fresh, record, v, w, true);
  // The portal is listed in three places: its owning set and both volumes, each with its own face
  // index. RemoveSet has to undo all three.
  fresh->portals.Push(portal);
  v->portals.Push({portal, faceV});
  w->portals.Push({portal, faceW});
}

void JoinVolume(VolumeSet* fresh, Volume* v, VolumeSet* other, float t) {
  VolumePlane planesV[kMaxVolumePlanes];
  const int32_t countV = v->CopyPlanes(planesV);
  if (countV == 0) return;
  // The corners of a shared face lie within v's radius of its centre, so a volume sharing one is
  // within this reach. At most one candidate per face of v is kept.
  VolumeCollector candidates(v->radius + t, countV, VolumeTest::ByMask(~0u));
  candidates.CollectFromSet(*other, v->centre);
  for (int32_t c = 0; c < candidates.Count(); ++c) {
    Volume* w = candidates.Get(c);
    VolumePlane planesW[kMaxVolumePlanes];
    const int32_t countW = w->CopyPlanes(planesW);
    bool joined = false;
    for (int32_t i = 0; i < countV && !joined; ++i) {
      for (int32_t j = 0; j < countW && !joined; ++j) {
        // The same plane seen from both sides has opposite normals and opposite d, for instance 5
        // and -5, so the sum is near 0. Written as negated comparisons, the tests also reject NaN.
        if (!(std::fabs(planesV[i].d + planesW[j].d) < t) ||
            !(std::fabs(Dot(planesV[i].normal, planesW[j].normal) + 1.0f) < kFacingTolerance)) {
          continue;
        }
        Vec3 faceV[kMaxVolumePlanes];
        Vec3 faceW[kMaxVolumePlanes];
        const int32_t nV = FacePolygon(planesV, countV, i, faceV, kMaxVolumePlanes);
        const int32_t nW = FacePolygon(planesW, countW, j, faceW, kMaxVolumePlanes);
        if (nV < 3 || nV != nW || !FacesMatch(faceV, faceW, nV, t)) continue;
        MakePortal(fresh, v, i, w, j, faceV, nV);
        // Ends both loops, so a pair of volumes gets at most one portal per call.
        joined = true;
      }
    }
  }
}

}  // namespace

void JoinVolumeSets(VolumeSet* fresh, VolumeSet* other) {
  const float t = kJoinTolerance * GetWorldScale();
  for (int32_t i = 0; i < fresh->volumes.Count(); ++i) JoinVolume(fresh, fresh->volumes[i], other, t);
}

}  // namespace bfx
