#pragma once
// The water volumes' frame step: the water clock advances (wrapping), the tracked points
// learn whether they are above the surface, the frame's surface disturbances start empty, each
// live volume counts how long its level has been still, stirs its surface and gathers the
// bodies in its box, and the batches' flow jobs start; the
// contacts are processed later in the frame (ProcessWaterContacts).
//
//   zyn::UpdateWaterVolumes(frameSeconds);    // the gameplay layer's step, once per frame
//   ... later ...
//   zyn::ProcessWaterContacts();

#include <cstdint>

#include "engine/core/events/EventManager.h"

namespace zyn {

class Instance;
class PhysicsWorld;
struct WaterVolume;

/// The water clock wraps back by this many seconds once it passes it.
inline constexpr float kWaterClockWrap = 345600.0f;
/// The quiet-frame count stops here.
inline constexpr int16_t kMaxQuietFrames = 30000;
/// Points a water volume keeps track of at most.
inline constexpr uint32_t kMaxTrackedWaterPoints = 64;

/// Installs the game's water volume parts: definitions from the volume objects' records, the
/// box from the definition.
void InstallWaterVolumeParts();

/// One frame of every water volume (bodies gathered from `world`; none when null).
void UpdateWaterVolumes(float frameSeconds, PhysicsWorld* world);
/// One volume's step: its quiet frames, its surface point, then its bodies.
void UpdateWaterVolume(WaterVolume& volume, PhysicsWorld* world);

/// A point of an instance whose height is compared with a volume's surface every frame.
struct TrackedWaterPoint {
  float height;
  Instance* volume;
  uint8_t aboveSurface;
  Instance* point;
  InstanceHandle pointHandle;
  InstanceHandle volumeHandle;
};
/// Starts tracking the point instance's height against the volume; false when the list is full.
bool TrackWaterPoint(Instance& point, Instance& volume, float height);
/// The tracked points in order, and their count.
const TrackedWaterPoint* TrackedWaterPoints();
uint32_t TrackedWaterPointCount();
void ClearTrackedWaterPoints();
/// Each entry whose instances still live compares the surface with its height: a surface above
/// clears the above-surface flag, one below sets it, one exactly there leaves it; an entry whose
/// instances are gone is replaced by the last one.
void UpdateWaterTrackedPoints();

}  // namespace zyn
