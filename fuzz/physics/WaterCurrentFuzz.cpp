// Water current tables: any bytes after the water data read as the current tables (even first
// byte), or a current built from the bytes' nodes, widths and sample count and written by the
// packer's writer (odd); a set that reads is asked for its force at three points from the
// input's head. No crash, no hang, no read outside the record.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/physics/families/water/WaterCurrentRecords.h"
#include "tools/packer/objects/combat/WaterCurrentWriter.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/physics/families/water/WaterVolumeRecords.h"

namespace {

constexpr size_t kQueryBytes = 3 * 3 * sizeof(float);

std::vector<std::byte> BuiltRecord(const uint8_t* bytes, size_t size) {
  zyn::WaterCurrentRecord current{};
  current.nodeCount = size > 0 ? bytes[0] % 9 : 0;
  current.samplesPerSegment = size > 1 ? bytes[1] % (zyn::kMaxWaterCurrentSamples + 1) : 0;
  current.active = 1;
  current.horizontalOnly = size > 2 ? bytes[2] & 1 : 0;
  for (int i = 0; i < 4; ++i) current.matrix[i * 5] = 1.0f;
  const size_t head = std::min<size_t>(size, 3);
  bytes += head;
  size -= head;
  if (size >= 2 * sizeof(float)) {
    std::memcpy(&current.minWidth, bytes, sizeof(float));
    std::memcpy(&current.edgeSpeedFactor, bytes + sizeof(float), sizeof(float));
    bytes += 2 * sizeof(float);
    size -= 2 * sizeof(float);
  }
  std::vector<zyn::WaterCurrentNodeRecord> nodes(static_cast<size_t>(current.nodeCount));
  if (!nodes.empty()) std::memcpy(nodes.data(), bytes, std::min(size, nodes.size() * sizeof(zyn::WaterCurrentNodeRecord)));
  std::vector<std::byte> record(sizeof(zyn::WaterVolumeData));
  const std::vector<std::byte> tables = packer::WriteWaterCurrents({&current, 1}, nodes);
  record.insert(record.end(), tables.begin(), tables.end());
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kQueryBytes + 1) return 0;
  float query[9];
  std::memcpy(query, data, sizeof(query));
  const bool built = (data[kQueryBytes] & 1) != 0;
  const uint8_t* rest = data + kQueryBytes + 1;
  const size_t restSize = size - kQueryBytes - 1;
  std::vector<std::byte> record;
  if (built) {
    record = BuiltRecord(rest, restSize);
  } else {
    record.resize(sizeof(zyn::WaterVolumeData));
    const auto* from = reinterpret_cast<const std::byte*>(rest);
    record.insert(record.end(), from, from + restSize);
  }
  zyn::WaterVolume volume;
  const char* why = nullptr;
  if (!zyn::ReadWaterCurrents(record, &volume.currents, &why)) return 0;
  volume.data.hasCurrents = 1;
  for (int q = 0; q < 3; ++q) {
    const zyn::Vector3 p = {query[3 * q], query[3 * q + 1], query[3 * q + 2], 0.0f};
    volume.ComputeForce(p, zyn::Vector3{});
  }
  return 0;
}
