#pragma once
// The light-resource record (engine/render/lights/LightResourceData.h) of a world light's
// description, for the render device to make the light's resource from: type, range,
// intensity, spot words, colour, falloff curve, flicker switches and period, projector terms
// and the shadow switch. The description's flicker curve and projector texture are references
// into the unit's data, which the record cannot hold: both are left out (no curve, no texture).
//
//   uint8_t record[zyn::kLightResourceDataSize];
//   zyn::WriteDescribedLightData(description, record);
//   LightResource* resource = device->CreateLightResource(record, sizeof(record));

#include <cstdint>

#include "engine/render/lights/LightResourceData.h"

namespace zyn {

struct LightDescription;

void WriteDescribedLightData(const LightDescription& description, uint8_t out[kLightResourceDataSize]);

}  // namespace zyn
