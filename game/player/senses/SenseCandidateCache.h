#pragma once
// What a frame of the player's senses learns of a candidate once and shares between her
// senses: the instance its handle names, whether it may be a target at all, its focus point
// and its distance and direction from the owner's frames. Each sense keeps a node of its own
// for the same candidate; without this the three would each ask and measure it again.
//
//   zyn::SenseCandidateCache cache;
//   cache.Begin();                                   // a new frame: nothing known
//   zyn::SenseCandidateSample* sample = cache.Find(handle, key);   // null: the instance is gone
//
// Valid while nothing moves, dies or changes its flags: a frame of the senses begins it, and
// anything that may run other code (an event sent) begins it again. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "game/player/senses/SenseDefinition.h"

namespace zyn {

class Instance;

/// The most words a sense's band geometry takes (SenseTargetList::NoteBandGeometry): both
/// frames' points and axes, then per band its distance range and flags, and per angle
/// condition seven.
inline constexpr uint32_t kSenseGeometryFrameWords = 2 * (3 + 9);
inline constexpr uint32_t kSenseGeometryAngleWords = 7;
inline constexpr uint32_t kSenseGeometryWords =
    kSenseGeometryFrameWords + kMaxSenseBands * (3 + kMaxSenseConditions * kSenseGeometryAngleWords);

/// A candidate's distance and unit direction from one of the owner's frames, each worked out
/// when first needed.
struct SenseCandidateMeasures {
  Vector3 unit;
  float distance;
  bool hasDistance = false;
  bool hasUnit = false;
};

struct SenseCandidateSample {
  /// Values of `validity[downed]`.
  static constexpr uint8_t kUnknown = 0;
  static constexpr uint8_t kInvalid = 1;
  static constexpr uint8_t kValid = 2;

  /// Drops what was learnt, keeping whom it names.
  void Forget() {
    hasPoint = false;
    bandGeometry = 0;
    validity[0] = validity[1] = kUnknown;
    for (SenseCandidateMeasures& m : measures) m.hasDistance = m.hasUnit = false;
  }

  InstanceHandle handle = {0, 0};
  int32_t key = -1;
  uint32_t generation = 0;
  Instance* instance = nullptr;
  Vector3 point;
  bool hasPoint = false;
  /// IsTargetInstanceValid of the instance, by downed mode.
  uint8_t validity[2] = {kUnknown, kUnknown};
  /// By frame: the owner's sensor frame, then her eye frame.
  SenseCandidateMeasures measures[2];
  /// The band the candidate met under the band geometry of this frame's id (0: none yet).
  uint32_t bandGeometry = 0;
  uint32_t band = 0;
};

class SenseCandidateCache {
 public:
  SenseCandidateCache();
  /// Forgets every sample.
  void Begin();
  /// The sample of the candidate the handle names with the key, fresh when this frame has
  /// none yet; null when the instance is gone.
  SenseCandidateSample* Find(InstanceHandle handle, int32_t key) {
    SenseCandidateSample& sample = samples_[handle.slotIndex % kPlaces];
    if (sample.generation == generation_ && sample.handle == handle && sample.key == key) return &sample;
    return Fill(sample, handle, key);
  }
  /// This frame's id of a band geometry (its words): senses whose bands and frames are the
  /// same word for word get the same id, so a band one of them found for a sample is the
  /// band the others would find. 0 when the frame holds no more geometries.
  uint32_t GeometryId(const uint32_t* words, uint32_t count);

 private:
  /// Makes the place the candidate's fresh sample; null when the instance is gone.
  SenseCandidateSample* Fill(SenseCandidateSample& sample, InstanceHandle handle, int32_t key);

  /// Samples are kept by slot index modulo this; two candidates sharing a place take turns.
  static constexpr uint32_t kPlaces = 256;

  /// The geometries a frame tells apart: one for each of the player's senses.
  static constexpr uint32_t kGeometries = 3;

  std::unique_ptr<SenseCandidateSample[]> samples_;
  uint32_t generation_ = 0;
  std::unique_ptr<uint32_t[]> geometryWords_;
  uint32_t geometryLengths_[kGeometries] = {};
  uint32_t geometryCount_ = 0;
};

}  // namespace zyn
