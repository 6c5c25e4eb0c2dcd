#include "engine/scene/entities/DescribedLightData.h"

#include <algorithm>
#include <cstring>

#include "engine/world/lights/LightScene.h"

namespace zyn {

namespace {

template <typename T>
void Put(uint8_t* out, uint32_t offset, const T& value) {
  std::memcpy(out + offset, &value, sizeof(T));
}

}  // namespace

void WriteDescribedLightData(const LightDescription& description, uint8_t out[kLightResourceDataSize]) {
  std::memset(out, 0, kLightResourceDataSize);
  Put(out, light_data::kType, static_cast<uint32_t>(description.type));
  Put(out, light_data::kRange, description.radius);
  Put(out, light_data::kIntensity, description.intensity);
  Put(out, light_data::kSpotInner, description.typeWords);
  Put(out, light_data::kColour, description.colour);
  std::memcpy(out + light_data::kFalloff, description.falloff,
              std::min<size_t>(sizeof(description.falloff), light_data::kFalloffBytes));
  Put(out, light_data::kFlickerAnimated, description.typeBytes);
  // The period, then the curve's reference (left out) and the projector switch.
  Put(out, light_data::kFlickerPeriod, description.typeWordsB[0]);
  Put(out, light_data::kHasProjector, description.typeWordsB[2]);
  // The projector's texture reference is left out; its size, turn and scroll stay.
  std::memcpy(out + light_data::kProjectorSize, description.typeFloats + 1, sizeof(float) * 4);
  out[light_data::kCastsShadows] = description.shadowByte != 0 ? 1 : 0;
}

}  // namespace zyn
