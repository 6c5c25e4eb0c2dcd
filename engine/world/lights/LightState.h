#pragma once
// The light state of a unit in saves: the placed lights, unit light entries and (for the
// current unit) light groups whose state differs from the authored one. The record is
// {save header (8 bytes), u32 unit id, u32 count n, n entries of 16 bytes}: 16 x (n + 1)
// bytes.
//
//   std::vector<uint8_t> record(zyn::GetLightStateSize(unitId));
//   zyn::WriteLightState(record.data(), record.size(), unitId);
//   zyn::ReadLightState(record.data(), record.size());   // when the unit loads again

#include <cstddef>
#include <cstdint>

namespace zyn {

struct LightStateEntry {
  static constexpr uint32_t kPlacedLight = 0;
  static constexpr uint32_t kUnitLight = 1;
  static constexpr uint32_t kGroup = 2;
  uint32_t kind;
  uint16_t index;
  uint8_t on;
  uint8_t spare;
  float first;   ///< intensity (factor target)
  float second;  ///< range scale (factor target)
};
static_assert(sizeof(LightStateEntry) == 16);

/// The save header, unit id and count before the entries.
inline constexpr uint32_t kLightStateHeaderSize = 16;
inline constexpr uint32_t kLightStateUnitOffset = 8;
inline constexpr uint32_t kLightStateCountOffset = 12;

/// Bytes of the unit's light state record.
uint32_t GetLightStateSize(int32_t unitId);
/// Writes the unit id, count and entries (the save header is the caller's); the bytes
/// written, or 0 when `capacity` is too small.
uint32_t WriteLightState(uint8_t* record, size_t capacity, int32_t unitId);
/// Applies a record read from a save: nothing when its unit is not loaded; entries whose
/// index does not fit what they name are skipped, and a count beyond the record is cut to
/// the entries it holds.
void ReadLightState(const uint8_t* record, size_t size);

}  // namespace zyn
