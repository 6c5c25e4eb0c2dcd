#pragma once
// The cinematic clock's filter: the last 10 (position, frame time) samples of the stream's
// playback position, from which it predicts where the position will be a frame time ahead.
//
//   filter.Add(position, dt);
//   float expected = filter.Predict(dt);   // the newest position while the times sum below 1 ms

#include <cstdint>

namespace zyn {

class CinematicPositionFilter {
 public:
  static constexpr uint32_t kSamples = 10;

  /// Adds a sample, overwriting the oldest once 10 are stored.
  void Add(float position, float frameTime);
  /// The predicted position a frame time `dt` after the newest sample.
  float Predict(float dt) const;
  /// Empties the filter.
  void Reset() { *this = CinematicPositionFilter(); }
  /// Samples ever added since the last reset.
  uint32_t Added() const { return added_; }
  uint32_t Stored() const { return stored_; }

 private:
  float positions_[kSamples] = {};
  float times_[kSamples] = {};
  uint32_t added_ = 0;
  uint32_t stored_ = 0;
  float mean_ = 0.0f;
  float timeSum_ = 0.0f;
};

}  // namespace zyn
