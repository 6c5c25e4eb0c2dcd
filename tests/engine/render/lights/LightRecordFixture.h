#pragma once
// A light resource record built in place, as a loaded design-data record holds it: the
// fields drawing reads set by name, the flicker curve placed after the record's 468 bytes
// so its address word points inside the same block.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/render/lights/LightResourceData.h"
#include "engine/resource/SectionDataAllocator.h"

namespace zyn::light_test {

class LightRecordFixture {
 public:
  static constexpr uint32_t kCurveOffset = kLightResourceDataSize;
  static constexpr uint32_t kBlockSize = kCurveOffset + kLightCurveEntries;

  LightRecordFixture() : bytes_(static_cast<uint8_t*>(SectionDataAllocator().Alloc(kBlockSize, kMemMisc))) {
    memset(bytes_, 0, kBlockSize);
  }
  ~LightRecordFixture() { SectionDataAllocator().Free(bytes_); }
  LightRecordFixture(const LightRecordFixture&) = delete;
  LightRecordFixture& operator=(const LightRecordFixture&) = delete;

  template <class T>
  void Put(uint32_t offset, T value) {
    memcpy(bytes_ + offset, &value, sizeof value);
  }
  /// An animated light whose curve lies in the block at `offset` (past the block for a
  /// curve that leaves it).
  void SetFlicker(const std::vector<uint8_t>& curve, float period, bool randomPhase, uint32_t offset = kCurveOffset) {
    Put<uint8_t>(light_data::kFlickerAnimated, 1);
    Put<uint8_t>(light_data::kFlickerRandomPhase, randomPhase ? 1 : 0);
    Put<float>(light_data::kFlickerPeriod, period);
    if (offset + curve.size() <= kBlockSize) memcpy(bytes_ + offset, curve.data(), curve.size());
    Put<uint32_t>(light_data::kFlickerCurve, Ptr32<uint8_t>(bytes_ + offset).Word());
  }
  uint8_t* Bytes() { return bytes_; }

 private:
  uint8_t* bytes_;
};

}  // namespace zyn::light_test
