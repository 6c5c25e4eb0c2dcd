/*
 * Checks a vehicle record before anything relies on it. The fixed-size drive data is copied out
 * first, then each pointer in it is tested for null, for lying inside the bytes and for alignment
 * before its floats are read. The first failure ends the read with a reason, and the output is
 * written only after every check has passed. The pointers in the result still lead into the bytes
 * read, so those must outlive it.
 */
#include "game/components/vehicles/VehicleDriveData.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace zyn {

namespace vehicle_drive_data {

bool Refuse(const char** why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

/// True when `size` bytes at `at` lie inside the bytes read, on a word boundary (the records
/// hold words and floats).
bool Within(std::span<const std::byte> bytes, const void* at, size_t size) {
  const auto begin = reinterpret_cast<uintptr_t>(bytes.data());
  const auto where = reinterpret_cast<uintptr_t>(at);
  // `where >= begin` has to come before the subtraction, which would otherwise wrap. Comparing
  // against the bytes left avoids an overflowing sum: with 600 bytes read, a 32-byte definition at
  // offset 580 has 20 left and is refused.
  return at != nullptr && where % alignof(uint32_t) == 0 && where >= begin && where - begin <= bytes.size() &&
         size <= bytes.size() - (where - begin);
}

bool AllFinite(const float* values, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

}  // namespace vehicle_drive_data

bool ReadVehicleDriveData(std::span<const std::byte> bytes, VehicleDriveData* out, const char** why) {
  using namespace vehicle_drive_data;
  // The family data takes 180 bytes and the drive data 40, so a record under 220 bytes is refused
  // before the copy.
  if (bytes.size() < VehicleDriveData::kOffset + sizeof(VehicleDriveData))
    return Refuse(why, "the vehicle record has no drive data");
  VehicleDriveData data;
  std::memcpy(&data, bytes.data() + VehicleDriveData::kOffset, sizeof data);
  const VehicleTuning* tuning = data.tuning.Get();
  if (tuning == nullptr) return Refuse(why, "the vehicle has no tuning record");
  if (!Within(bytes, tuning, sizeof(VehicleTuning))) return Refuse(why, "the tuning record lies outside the record or off a word boundary");
  const float named[] = {tuning->copiedValue, tuning->dragFactor, tuning->liftFactor, tuning->maxTiltDegrees};
  if (!AllFinite(named, std::size(named))) return Refuse(why, "a tuning value is not finite");
  // This must precede Wheels(), whose span trusts wheelCount and would run past the four-entry
  // array.
  if (data.wheelCount > VehicleDriveData::kMaxWheels) return Refuse(why, "more than four wheels");
  for (const VehicleWheelEntry& wheel : data.Wheels()) {
    const WheelDefinition* definition = wheel.definition.Get();
    if (definition == nullptr) return Refuse(why, "a wheel without its definition");
    if (!Within(bytes, definition, sizeof(WheelDefinition))) return Refuse(why, "a wheel definition lies outside the record or off a word boundary");
    float values[WheelDefinition::kBlendedValues];
    for (uint32_t i = 0; i < WheelDefinition::kBlendedValues; ++i) values[i] = definition->Value(i);
    if (!AllFinite(values, std::size(values))) return Refuse(why, "a wheel value is not finite");
  }
  *out = data;
  return true;
}

}  // namespace zyn
