#pragma once
// The stored current curves of a water volume. They follow the 332-byte water data in the
// volume's family record: a table head, the index array (indices into the current records
// that the volume flows along), the current records and each current's nodes. Offsets are
// from the start of the family record; every count, offset and index is checked on reading.
// The packer's WriteWaterCurrents lays them out.
//
//   zyn::WaterCurrentSet set;
//   const char* why = nullptr;
//   if (!zyn::ReadWaterCurrents(familyRecord, &set, &why)) Log("water: %s", why);

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/physics/families/water/WaterCurrent.h"

namespace zyn {

/// One node of a stored current: where the curve passes, its tangent there, the flow's speed
/// and the current's half width.
struct WaterCurrentNodeRecord {
  float position[3];
  float tangent[3];
  float speed;
  float width;
};
static_assert(sizeof(WaterCurrentNodeRecord) == 32);
static_assert(offsetof(WaterCurrentNodeRecord, speed) == 24 && offsetof(WaterCurrentNodeRecord, width) == 28);

/// One stored current; `nodesOffset` stands where the runtime record holds its node pointer.
struct WaterCurrentRecord {
  int32_t nodeCount;
  uint32_t nodesOffset;
  float matrix[16];  ///< row-vector convention, translation in the last row
  uint8_t active;
  uint8_t reserved73[3];
  float minWidth;
  float edgeSpeedFactor;
  int32_t samplesPerSegment;
  uint8_t horizontalOnly;
  uint8_t reserved89[3];
};
static_assert(sizeof(WaterCurrentRecord) == 92);
static_assert(offsetof(WaterCurrentRecord, matrix) == 8 && offsetof(WaterCurrentRecord, active) == 72);
static_assert(offsetof(WaterCurrentRecord, minWidth) == 76 && offsetof(WaterCurrentRecord, samplesPerSegment) == 84);
static_assert(offsetof(WaterCurrentRecord, horizontalOnly) == 88);

/// The head of the current tables, right after the water data.
struct WaterCurrentTable {
  uint32_t indexCount;  ///< the volume's current indices
  uint32_t indexOffset;
  uint32_t currentCount;  ///< the current records
  uint32_t currentsOffset;
};
static_assert(sizeof(WaterCurrentTable) == 16);
inline constexpr uint32_t kWaterCurrentTableOffset = 332;

/// Limits the reader holds stored currents to: enough for any authored river, small enough
/// that one force query stays bounded.
inline constexpr uint32_t kMaxWaterCurrents = 64;
inline constexpr uint32_t kMaxWaterCurrentNodes = 256;
inline constexpr int32_t kMaxWaterCurrentSamples = 64;

/// A volume's currents as the runtime reads them: the records point into `nodes`.
struct WaterCurrentSet {
  std::vector<WaterCurrentNode> nodes;
  std::vector<WaterCurrent> currents;
  std::vector<uint32_t> indices;

  WaterCurrentSet() = default;
  WaterCurrentSet(const WaterCurrentSet& other) { *this = other; }
  /// Copies the records and points the copies at the copied nodes.
  WaterCurrentSet& operator=(const WaterCurrentSet& other);
};

/// The current tables of a family record: an empty set (true) when the record ends at the
/// water data or its table is all zero; false (out untouched) for a table, index, node count,
/// sample count or value that is out of range or not finite, *why saying which.
bool ReadWaterCurrents(std::span<const std::byte> record, WaterCurrentSet* out, const char** why);

}  // namespace zyn
