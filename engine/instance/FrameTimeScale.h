#pragma once
// The frame time scale: the time-scale fields of the game shell's frame timing record,
// which every per-frame step multiplies its rates by (1.0 = one 30 Hz frame; seconds are the
// scale / 30). The shell installs its record once, before anything scales a frame; until
// then Set writes nothing and Get answers 1.0.
//
//   zyn::GetFrameTimeScale().Install({&flow.scale, &flow.scaleX4096, &flow.multiplier,
//                                     {&flow.rawScale, &flow.scaledScale}, &flow});
//   zyn::GetFrameTimeScale().Set(0.5f);               // half-speed frames
//   float step = zyn::GetFrameTimeScale().Get();
//
// Main thread only.

#include <cstdint>

namespace zyn {

class FrameTimeScale {
 public:
  /// The fixed-point scale of scale 1.0.
  static constexpr float kFixedPointOne = 4096.0f;
  static constexpr uint32_t kIntegerOne = 4096;
  /// The frame rate that scale 1.0 stands for.
  static constexpr float kFramesPerSecond = 30.0f;
  static constexpr float kSecondsPerFrame = 1.0f / kFramesPerSecond;

  /// Where the timing record keeps the fields written here (not owned).
  struct Timing {
    float* scale = nullptr;            ///< the time scale
    float* fixedPointScale = nullptr;  ///< the scale x 4096
    uint32_t* integerScale = nullptr;  ///< 4096 = 1.0
    float* factors[2] = {};            ///< the two further factors
    void* record = nullptr;            ///< the whole record, handed to object-family callbacks
  };

  /// Takes the shell's timing record and resets it.
  void Install(const Timing& timing);
  /// The shell's timing record (null before Install), as births and removals hand it on.
  void* Record() const { return timing_.record; }
  /// True once a timing record is installed.
  bool HasTiming() const { return timing_.scale != nullptr; }
  /// Time scale = scale and fixed-point scale = scale x 4096 (nothing without a record).
  void Set(float scale);
  /// The time scale (1.0 without a record).
  float Get() const;
  /// The scaled frame's length in seconds: the scale / 30.
  float Seconds() const { return Get() / kFramesPerSecond; }
  /// Keeps the current time scale.
  void Save();
  /// Sets the kept time scale back.
  void Restore() { Set(savedScale_); }
  /// With a record: scale 1.0, fixed-point 4096, integer 4096, factors 1.0. Always: the
  /// kept scale 1.0.
  void Reset();
  /// The kept scale.
  float GetSaved() const { return savedScale_; }

 private:
  Timing timing_;
  float savedScale_ = 1.0f;
};

/// The one frame time scale.
FrameTimeScale& GetFrameTimeScale();

}  // namespace zyn
