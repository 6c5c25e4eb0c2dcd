/*
 * Answers closest-volume, clamping and ray queries on the loaded volumes. The functions that take
 * handles resolve them under the middleware lock and turn world positions into the space's frame;
 * the Planner3D methods work on those local positions and take no lock themselves. Both
 * closest-volume searches run a one-result collector over the planner's sets and differ only in
 * which volumes their test lets in. Raycast starts from such a search, then walks from volume to
 * volume through portals until a face, the mask or the ray's end stops it.
 */
#include "bfx/planner3d/queries/VolumeQueries.h"

#include "bfx/planner3d/planner/Planner3D.h"
#include "bfx/planner3d/queries/VolumeCollector.h"
#include "bfx/planner3d/volumes/Volume.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/system/Simulation.h"

namespace bfx {
namespace {

// A ray crosses at most this many volumes: bounds the walk over broken data.
constexpr int32_t kMaxRaySteps = 4096;

Volume* VolumeOf(const ResourceHandle& handle) { return static_cast<Volume*>(handle.Resolve()); }

void Answer(ResourceHandle* out, Volume* volume) { *out = ResourceHandle::To(volume); }

}  // namespace

Volume* Planner3D::FindClosestVolume(const Vec3& point, uint32_t mask) const {
  VolumeCollector nearest(kUnboundedVolumeRadius, 1, VolumeTest::ByMask(mask));
  nearest.CollectFrom(sets_, point);
  return nearest.Best();
}

Volume* Planner3D::FindClosestVolumeInIsland(Volume* volume, const Vec3& point, uint32_t mask) {
  if (volume == nullptr || volume->island == kNoVolumeIsland) return nullptr;
  IslandBits reached;
  islands_.Reach(volume->island, mask, -1, &reached);
  // Set after Reach has filled the bits, so the volume's own island counts whatever Reach reports
  // for it.
  reached.Set(volume->island);
  VolumeCollector nearest(kUnboundedVolumeRadius, 1, VolumeTest::ByIslands(&reached));
  nearest.CollectFrom(sets_, point);
  return nearest.Best();
}

void Planner3D::Raycast(const Vec3& point, const Vec3& direction, float distance, uint32_t mask,
                        VolumeRayResult* out) const {
  const Vec3 travel = direction * distance;
  Volume* volume = FindClosestVolume(point, mask);
  if (volume == nullptr) {
    *out = {point + travel, {0.0f, 0.0f, 0.0f}, 0, distance};
    return;
  }
  // A point outside the volumes is moved onto the closest one and the whole ray moves with it. For
  // a distance of 10 along x, a point at x = -2 beside a volume that begins at x = 0 gives a ray
  // from 0 to 10; leaving at 4 through a face without a portal reports a distance of 4, not 6.
  const Vec3 start = volume->ClosestPoint(point);
  const Vec3 end = start + travel;
  Vec3 at = start;
  for (int32_t step = 0; step < kMaxRaySteps; ++step) {
    Vec3 hit = end;
    int32_t face = -1;
    VolumePortal* portal = nullptr;
    if (!volume->FindExit(at, &hit, -1, -1, &face, &portal)) {
      *out = {end, {0.0f, 0.0f, 0.0f}, 0, 0.0f};
      break;
    }
    // A face without a portal is a wall. Its normal points out of the volume, so the reported one
    // is turned round to face the ray.
    if (portal == nullptr) {
      *out = {hit, volume->GetPlane(face).normal * -1.0f, 1, 0.0f};
      break;
    }
    Volume* beyond = portal->Other(volume);
    if (beyond == nullptr || (beyond->mask & mask) == 0) {
      *out = {hit, {0.0f, 0.0f, 0.0f}, 1, 0.0f};
      break;
    }
    volume = beyond;
    // The shared face needs no exclusion in the next FindExit: seen from the volume beyond, its
    // normal points against the ray, and such faces are passed over.
    at = hit;
    *out = {hit, {0.0f, 0.0f, 0.0f}, 1, 0.0f};  // where the walk stops if it runs out of steps
  }
  out->distance = Vec3Length(out->end - start);
}

void FindClosestVolume(ResourceHandle* out, const ResourceHandle& spaceHandle, const Vec3& position,
                       const uint32_t* mask) {
  const MiddlewareLock lock;
  out->Reset();
  auto* space = static_cast<Space*>(spaceHandle.Resolve());
  Planner3D* planner = GetPlanner3D(space);
  if (planner == nullptr || mask == nullptr) return;
  Answer(out, planner->FindClosestVolume(space->WorldToLocal(position), *mask));
}

void FindClosestVolume(ResourceHandle* out, const Vec3& position, const uint32_t* mask) {
  const MiddlewareLock lock;
  // The lock is taken again inside this call, so it has to nest within one thread.
  FindClosestVolume(out, ResourceHandle::To(GetDefaultSpace()), position, mask);
}

void FindClosestVolumeInIsland(ResourceHandle* out, const ResourceHandle& volumeHandle, const Vec3& position,
                               const uint32_t* mask) {
  const MiddlewareLock lock;
  out->Reset();
  Volume* volume = VolumeOf(volumeHandle);
  if (volume == nullptr || mask == nullptr) return;
  Space* space = volume->set->space;
  Planner3D* planner = GetPlanner3D(space);
  if (planner == nullptr) return;
  Answer(out, planner->FindClosestVolumeInIsland(volume, space->WorldToLocal(position), *mask));
}

void ClampToVolume(const ResourceHandle& volumeHandle, Vec3* out, const Vec3& position) {
  const MiddlewareLock lock;
  Volume* volume = VolumeOf(volumeHandle);
  if (volume == nullptr) {
    *out = position;
    return;
  }
  const Space* space = volume->set->space;
  *out = space->LocalToWorld(volume->ClosestPoint(space->WorldToLocal(position)));
}

void Volume::SetMask(const ResourceHandle& volumeHandle, uint32_t mask) {
  const MiddlewareLock lock;
  Volume* volume = VolumeOf(volumeHandle);
  if (volume == nullptr) return;
  // Without a planner nothing changes, the volume's own mask included.
  if (Planner3D* planner = GetPlanner3D(volume->set->space)) planner->SetVolumeMask(volume, mask);
}

}  // namespace bfx
