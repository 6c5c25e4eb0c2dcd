/*
 * Turns a loaded light record into values ready for drawing. The constructor copies the record
 * into data_, then Finalize derives the colour, flicker, falloff table and parameters; later
 * getters read either the copy or the derived values. NewCommonLightResource places the object in
 * section memory, and Release gives that memory back.
 */
#include "engine/render/lights/CommonLightResource.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/Ptr32.h"
#include "engine/core/memory/UnalignedWords.h"
#include "engine/resource/SectionDataAllocator.h"

namespace zyn {

namespace {

constexpr float kColourScale = 1.0f / 255.0f;
constexpr uint32_t kFalloffShift = 16;

}  // namespace

CommonLightResource::CommonLightResource(const void* record, uint32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  if (bytes != nullptr) memcpy(data_, bytes, std::min(size, kLightResourceDataSize));
  // Finalize gets the original address and full size because the flicker curve is found by address
  // in the caller's record and may lie past the bytes copied.
  Finalize(bytes, bytes != nullptr ? size : 0);
}

void CommonLightResource::Finalize(const uint8_t* record, uint32_t size) {
  colour_ = {data_[light_data::kColour] * kColourScale, data_[light_data::kColour + 1] * kColourScale,
             data_[light_data::kColour + 2] * kColourScale, 1.0f};
  const float period = LoadF32(data_, light_data::kFlickerPeriod);
  // A period of 0.5 gives 2 cycles per second.
  flickerSpeed_ = period != 0.0f ? 1.0f / period : 0.0f;
  animated_ = data_[light_data::kFlickerAnimated] != 0;
  randomPhase_ = data_[light_data::kFlickerRandomPhase] != 0;
  if (animated_) {
    // The curve's word is an address inside the loaded data; one that leaves the record
    // would be read from memory the light does not own, so the light does not flicker.
    const uint8_t* curve = Ptr32<const uint8_t>::FromWord(LoadU32(data_, light_data::kFlickerCurve)).Get();
    // The size test comes first so that the subtraction cannot wrap: a 300-byte record accepts a
    // curve at offset 44 but not at 45.
    const bool inside = curve != nullptr && record != nullptr && curve >= record && size >= kLightCurveEntries &&
                        static_cast<size_t>(curve - record) <= size - kLightCurveEntries;
    if (inside) {
      memcpy(flickerCurve_, curve, kLightCurveEntries);
    } else {
      animated_ = false;
    }
  }
  // Cleared in the copy before CastsShadows() reads it for parameters_ below.
  if (LoadU32(data_, light_data::kType) == kLightTypePoint) data_[light_data::kCastsShadows] = 0;
  if (data_[light_data::kHasProjector] != 0)
    SetProjectorTexture(Ptr32<void>::FromWord(LoadU32(data_, light_data::kProjectorTexture)).Get());
  // A curve byte of 255 becomes 0xFF0000.
  for (uint32_t i = 0; i < light_data::kFalloffBytes; ++i)
    falloff_[i] = static_cast<uint32_t>(data_[light_data::kFalloff + i]) << kFalloffShift;
  // The last entry is forced to 0 whatever the record holds, so the table ends at zero.
  falloff_[kLightCurveEntries - 1] = 0;

  parameters_.kind = LoadU32(data_, light_data::kType);
  parameters_.range = GetRange();
  const bool keepsSpotAngles = parameters_.kind == kLightTypeSpot || parameters_.kind == kLightTypeSpotAngled;
  parameters_.coneAngle = keepsSpotAngles ? GetSpotOuter() : 0.0f;
  parameters_.castsShadows = CastsShadows();
}

float CommonLightResource::GetRange() const { return LoadF32(data_, light_data::kRange); }
float CommonLightResource::GetIntensity() const { return LoadF32(data_, light_data::kIntensity); }
float CommonLightResource::GetSpotInner() const { return LoadF32(data_, light_data::kSpotInner); }
float CommonLightResource::GetSpotOuter() const { return LoadF32(data_, light_data::kSpotOuter); }
float CommonLightResource::GetSpotSourceWidth() const { return LoadF32(data_, light_data::kSpotSourceWidth); }

void CommonLightResource::Release() {
  projectorTexture_ = nullptr;
  // The destructor is called by hand because the memory came from SectionDataAllocator, not plain
  // new; nothing may touch the object after the Free.
  this->~CommonLightResource();
  SectionDataAllocator().Free(this);
}

CommonLightResource* NewCommonLightResource(const void* record, uint32_t size) {
  void* bytes = SectionDataAllocator().Alloc(sizeof(CommonLightResource), kMemMisc);
  return new (bytes) CommonLightResource(record, size);
}

}  // namespace zyn
