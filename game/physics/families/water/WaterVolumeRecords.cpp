/*
 * Turns stored bytes into the two water records. Each reader checks the size, copies into a local,
 * tests the floats and assigns the output last, so a refusal at any step leaves the caller's
 * struct as it was. The reason is written only on refusal, and a null why skips it.
 */
#include "game/physics/families/water/WaterVolumeRecords.h"

#include <cmath>
#include <cstring>

namespace zyn {

namespace {

bool RefuseWaterRecord(const char** why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

}  // namespace

bool ReadWaterVolumeData(std::span<const std::byte> bytes, WaterVolumeData* out, const char** why) {
  if (bytes.size() < kWaterVolumeDataBytes) return RefuseWaterRecord(why, "the water data is short");
  // Zeroed first because the copy fills 329 of the 332 bytes, which leaves reserved329 at 0.
  WaterVolumeData data{};
  std::memcpy(&data, bytes.data(), kWaterVolumeDataBytes);
  if (!std::isfinite(data.initialLevel) || !std::isfinite(data.currentStrength) ||
      !std::isfinite(data.currentRadius) || !std::isfinite(data.waveValue) || !std::isfinite(data.buoyancy) ||
      !std::isfinite(data.firstDrag) || !std::isfinite(data.secondDrag) || !std::isfinite(data.boxHalfExtents[0]) ||
      !std::isfinite(data.boxHalfExtents[1]) || !std::isfinite(data.boxHalfExtents[2]))
    return RefuseWaterRecord(why, "a water value is not finite");
  *out = data;
  return true;
}

bool ReadWaterVolumeSave(std::span<const std::byte> bytes, WaterVolumeSave* out, const char** why) {
  // An exact match, unlike the placement data, which may run longer: 27 and 29 bytes are both
  // refused.
  if (bytes.size() != sizeof(WaterVolumeSave)) return RefuseWaterRecord(why, "a water volume's saved state is 28 bytes");
  WaterVolumeSave saved;
  std::memcpy(&saved, bytes.data(), sizeof(saved));
  if (!std::isfinite(saved.level) || !std::isfinite(saved.targetLevel) || !std::isfinite(saved.levelRate) ||
      !std::isfinite(saved.currentStrength) || !std::isfinite(saved.currentRadius))
    return RefuseWaterRecord(why, "a saved water value is not finite");
  *out = saved;
  return true;
}

}  // namespace zyn
