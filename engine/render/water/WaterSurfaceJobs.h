#pragma once
// The two steps a water surface's band jobs run on a copy of its simulation record: the wave
// step that advances the height field and the fill of the locked slope texture level. The
// installed steps are the row kernels (WaterRowKernels.h) unless a test installs others.
//
//   zyn::GetWaterSurfaceJobs().Simulate(record, firstRow, lastRow, step);   // a job worker
//   MyWaterJobs jobs;  zyn::ScopedWaterSurfaceJobs install(&jobs);   // restored at scope end

#include <cstdint>

namespace zyn {

/// What a surface's jobs read (a runtime record, copied into frame memory for each update).
struct WaterSimulationRecord {
  int16_t* current = nullptr;
  int16_t* previous = nullptr;
  int32_t width = 0;   ///< a multiple of 8
  int32_t height = 0;  ///< a multiple of 4
  /// The locked texture level the fill writes (null: none) and its row pitch in bytes.
  uint8_t* bits = nullptr;
  int32_t pitch = 0;
  float damping = 0.0f;  ///< the caller adds its extra damping per update
  float speed = 0.0f;
  float slopeStrength = 0.0f;
  float rippleScale = 0.0f;
  float sizeX = 0.0f;
  float sizeY = 0.0f;
};

/// The texel of a flat surface: both 16-bit channels at half range.
inline constexpr uint32_t kWaterFlatTexel = 0x80008000u;

class IWaterSurfaceJobs {
 public:
  virtual ~IWaterSurfaceJobs() = default;
  /// Advances rows firstRow..lastRow (inclusive) by `step` seconds. May run on any job
  /// worker, beside the other bands of the same step.
  virtual void Simulate(const WaterSimulationRecord& record, int32_t firstRow, int32_t lastRow, float step) = 0;
  /// Writes the 32-bit texels of rows firstRow..lastRow into record.bits. May run on any
  /// job worker, beside the other bands.
  virtual void FillTexture(const WaterSimulationRecord& record, int32_t firstRow, int32_t lastRow) = 0;
};

/// The installed steps (the row kernels unless another is installed).
IWaterSurfaceJobs& GetWaterSurfaceJobs();

/// Installs steps for a scope and restores the previous ones.
class ScopedWaterSurfaceJobs {
 public:
  explicit ScopedWaterSurfaceJobs(IWaterSurfaceJobs* jobs);
  ~ScopedWaterSurfaceJobs();
  ScopedWaterSurfaceJobs(const ScopedWaterSurfaceJobs&) = delete;
  ScopedWaterSurfaceJobs& operator=(const ScopedWaterSurfaceJobs&) = delete;

 private:
  IWaterSurfaceJobs* previous_;
};

}  // namespace zyn
