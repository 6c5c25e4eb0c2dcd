/*
 * Steps the water volumes once a frame and keeps a fixed list of tracked points.
 * UpdateWaterVolumes advances the clock, refreshes the points and empties the contact batches and
 * disturbance spheres before each used volume refills them. The flow jobs start last because they
 * read the gathered batches. Tracked points carry over from frame to frame until they are cleared
 * or their instances are gone.
 */
#include "game/components/water/WaterFrame.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/physics/effects/DisturbanceSpheres.h"
#include "game/components/water/WaterContacts.h"
#include "game/components/water/WaterSurfaceFeed.h"
#include "game/physics/families/water/WaterVolume.h"

namespace zyn {

namespace {

struct TrackedPoints {
  TrackedWaterPoint entries[kMaxTrackedWaterPoints];
  uint32_t count = 0;
};

TrackedPoints& Tracked() {
  static TrackedPoints points{};  // main thread only
  return points;
}

}  // namespace

void UpdateWaterVolume(WaterVolume& volume, PhysicsWorld* world) {
  // ProcessContact wakes the bodies in the water while this count is below kWaterWakeFrames, so a
  // moving level keeps them awake and a settled one eventually stops waking them.
  if (volume.level != volume.targetLevel) {
    volume.quietFrames = 0;
  } else if (volume.quietFrames < kMaxQuietFrames) {
    ++volume.quietFrames;
  }
  FeedWaterSurface(volume);
  if (world != nullptr) GatherWaterContacts(volume, *world);
}

void UpdateWaterVolumes(float frameSeconds, PhysicsWorld* world) {
  float& clock = WaveClock();
  clock += frameSeconds;
  // Subtracting instead of zeroing keeps the remainder: 345600.5 becomes 0.5.
  if (clock > kWaterClockWrap) clock -= kWaterClockWrap;
  UpdateWaterTrackedPoints();
  // This also finishes flow jobs that are still running, so none writes into a batch while the
  // loop below refills it.
  ClearWaterContacts();
  ClearDisturbanceSpheres();
  WaterVolumeStore& volumes = WaterVolumeArray();
  for (uint16_t slot = volumes.FirstUsedSlot(); slot != kNoLink; slot = volumes.NextUsedSlot(slot))
    UpdateWaterVolume(*volumes.FindUnchecked(slot), world);
  StartWaterJobs();
}

bool TrackWaterPoint(Instance& point, Instance& volume, float height) {
  TrackedPoints& tracked = Tracked();
  if (tracked.count == kMaxTrackedWaterPoints) return false;
  // The above-surface flag starts at 0 and gets its first comparison in the next
  // UpdateWaterTrackedPoints.
  tracked.entries[tracked.count++] = {height, &volume, 0, &point, HandleOf(&point), HandleOf(&volume)};
  return true;
}

const TrackedWaterPoint* TrackedWaterPoints() { return Tracked().entries; }
uint32_t TrackedWaterPointCount() { return Tracked().count; }
void ClearTrackedWaterPoints() { Tracked().count = 0; }

void UpdateWaterTrackedPoints() {
  TrackedPoints& tracked = Tracked();
  for (uint32_t i = 0; i < tracked.count;) {
    TrackedWaterPoint& entry = tracked.entries[i];
    const WaterVolume* volume = FindWaterVolume(entry.volume);
    if (GetInstance(entry.pointHandle) != entry.point || GetInstance(entry.volumeHandle) != entry.volume ||
        volume == nullptr) {
      // The last entry fills the gap and i stays put, so the moved entry is checked next; the list
      // order is not kept.
      entry = tracked.entries[--tracked.count];
      continue;
    }
    const float surface = volume->level;
    if (surface > entry.height && entry.aboveSurface != 0) entry.aboveSurface = 0;
    if (surface < entry.height) entry.aboveSurface = 1;
    ++i;
  }
}

}  // namespace zyn
