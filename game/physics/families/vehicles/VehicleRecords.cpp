/*
 * Turns raw bytes into a checked VehicleFamilyData. The bytes are copied to a local record first,
 * and family, floats and surface list are tested there. The caller's record is written only after
 * the last test, so a refusal leaves it as it was.
 */
#include "game/physics/families/vehicles/VehicleRecords.h"

#include <cmath>
#include <cstring>

namespace zyn {

namespace {

bool RefuseVehicleRecord(const char** why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

}  // namespace

bool ReadVehicleFamilyData(std::span<const std::byte> bytes, VehicleFamilyData* out, const char** why) {
  if (bytes.size() < sizeof(VehicleFamilyData)) return RefuseVehicleRecord(why, "the vehicle record is short");
  VehicleFamilyData data;
  // The copy lets the bytes start at any alignment; the size test above keeps it inside the span.
  std::memcpy(&data, bytes.data(), sizeof(data));
  if (FamilyOfRecord(&data.head) != kVehicleFamily) return RefuseVehicleRecord(why, "the record is not a vehicle's");
  const float values[] = {data.crashDamageFactor, data.crashDamageThreshold, data.ramFactor,     data.ramThreshold,
                          data.ramFactor13,       data.ramThreshold13,       data.ramFactor14,   data.ramThreshold14,
                          data.crashThreshold,    data.crashRestitution,     data.crashUpwardImpulse, data.ramScale,
                          data.ramDeflection};
  for (const float value : values)
    if (!std::isfinite(value)) return RefuseVehicleRecord(why, "a vehicle value is not finite");
  // Exactly 64 entries pass, and a count of 0 needs no list.
  if (data.surfaceCount > kMaxVehicleSurfaces) return RefuseVehicleRecord(why, "too many surface entries");
  if (data.surfaceCount != 0 && data.surfaces.Get() == nullptr)
    return RefuseVehicleRecord(why, "surface entries without their list");
  *out = data;
  return true;
}

}  // namespace zyn
