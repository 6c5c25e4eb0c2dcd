#pragma once
// The bodies floating in water volumes, one frame at a time: the body parts inside each
// volume's box are gathered into contact batches (up to 64 contacts, one volume per batch, 16
// batches), the workers and the thread that waits for them fill each contact's flow vector
// from its volume a batch at a time, and the main thread then processes every contact in
// order: wakes the body, pushes it along a current or floats it with buoyancy and drag, and
// tells its owner.
//
//   zyn::ClearWaterContacts();                        // frame start (the frame step does it)
//   zyn::GatherWaterContacts(volume, world);          // each volume, in array order
//   zyn::StartWaterJobs();                            // the flow of every batch, on the workers
//   ... the rest of the frame ...
//   zyn::ProcessWaterContacts();                      // waits for the jobs, floats the bodies
//
// Main thread only, except the jobs, which write nothing but the flow vectors of the batches
// they claim.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class PhysicsShape;
class PhysicsWorld;
struct WaterVolume;

/// One body part in a volume's box.
struct WaterContact {
  Vector3 position;    ///< the part's body position when gathered
  Vector3 flow;        ///< the volume's flow there, written by the batch's job
  PhysicsShape* part;  ///< its owner record gives the owner instance and primitive
};

/// The contacts of one volume (a volume with more takes several batches). A runtime record.
struct WaterContactBatch {
  static constexpr uint32_t kCapacity = 64;
  WaterVolume* volume;  ///< null: the batch is free
  Vector3 origin;       ///< the origin of the volume's stream unit when the batch was started
  uint32_t count;
  WaterContact contacts[kCapacity];
};

inline constexpr uint32_t kWaterBatchCount = 16;
/// Body parts one volume's box query gathers at most.
inline constexpr uint32_t kMaxWaterParts = 512;
/// While the level has been still for fewer frames than this, bodies in the water stay awake.
inline constexpr int16_t kWaterWakeFrames = 150;

/// Where a collision primitive of kind 1, 5 or 10 holds its two floating percentages (a signed
/// share of the buoyancy and drags, an unsigned share of the flow's push); 0 for other kinds.
inline constexpr uint32_t WaterFloatBytesOffset(uint8_t kind) {
  return kind == 5 ? 56 : kind == 1 ? 22 : kind == 10 ? 44 : 0;
}

/// What the contact processing did (for the frame's log).
struct WaterContactTotals {
  uint32_t contacts = 0;  ///< processed
  uint32_t floated = 0;   ///< given buoyancy
  uint32_t pushed = 0;    ///< pushed by a current
  uint32_t flowing = 0;   ///< met a flow (a current curve's or the anchors') where they were
  uint32_t dropped = 0;   ///< found no room in the batches
};

/// The batches (kWaterBatchCount) and the highest one in use (0 when none is).
WaterContactBatch* WaterContactBatches();
uint32_t HighestWaterBatch();

/// Every batch freed and emptied (after any flow jobs still running have finished).
void ClearWaterContacts();
/// Adds the part at its body's position to the volume's last batch, or the next free one;
/// dropped (counted) when all 16 are taken.
void AddWaterContact(WaterVolume& volume, PhysicsShape& part);
/// Removes every contact whose part belongs to the instance (its bodies are going away).
void RemoveWaterContacts(const Instance& instance);
/// Gathers the body parts in the volume's box from the physics world: parts with a body and
/// an owner instance; none while the owner's collision is off or the volume has no box.
void GatherWaterContacts(WaterVolume& volume, PhysicsWorld& world);
/// Starts filling the flow vectors: one job per worker (at most one per batch in use), each
/// claiming batches until none is left; without workers they are filled at once.
void StartWaterJobs();
/// Fills the batches no job has claimed yet on this thread, then waits for the jobs (nothing
/// when none were started).
void FinishWaterJobs();
/// Waits for the jobs, processes every contact in batch order, then clears the batches.
WaterContactTotals ProcessWaterContacts();

/// The force of the volume at a point, its currents taken in the unit whose origin is given
/// (what a batch's job writes).
Vector3 WaterFlowAt(const WaterVolume& volume, const Vector3& point, const Vector3& origin);

}  // namespace zyn
