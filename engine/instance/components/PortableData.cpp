/*
 * Copies a portable record out of loaded bytes once its size, floats and throw ranges have passed,
 * so the caller's record changes on success alone. The checks run in order on a local copy, and
 * the first that fails names its reason.
 */
#include "engine/instance/components/PortableData.h"

#include <cmath>
#include <cstring>

namespace zyn {

namespace {

// Each float of the record is listed by hand, so a new float field has to be added here to be
// checked.
bool AllFinite(const PortableData& data) {
  const float values[] = {data.holdTimeLimit,          data.throwSpinScale,        data.slideAngle,
                          data.rockAmplitude,          data.rockPeriod,            data.collisionWindow,
                          data.velocityInheritance,    data.maxHorizontalDropSpeed, data.upwardDropBoost,
                          data.drag,                   data.throwData.offset[0],   data.throwData.offset[1],
                          data.throwData.offset[2],    data.throwData.minimumSpeed, data.throwData.maximumSpeed,
                          data.throwData.scrollSpeed,  data.throwData.angleOffset};
  for (const float value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

}  // namespace

bool ReadPortableData(std::span<const std::byte> bytes, PortableData* out, const char** why) {
  if (bytes.size() < sizeof(PortableData)) {
    *why = "portable data shorter than its record";
    return false;
  }
  PortableData data;
  std::memcpy(&data, bytes.data(), sizeof data);
  // The size word may exceed 104 but not the bytes given: 112 in a 120-byte span passes, and still
  // just 104 bytes are copied.
  if (data.size < sizeof(PortableData) || data.size > bytes.size()) {
    *why = "portable data size word out of range";
    return false;
  }
  if (!AllFinite(data)) {
    *why = "portable data holds a value that is not a number";
    return false;
  }
  const PortableThrowData& t = data.throwData;
  if (t.segmentCount > kMaxPreviewSegments || t.upwardPercent < 0 || t.upwardPercent > 100) {
    *why = "portable throw data out of range";
    return false;
  }
  *out = data;
  return true;
}

}  // namespace zyn
