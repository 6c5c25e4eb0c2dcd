/*
 * Builds the block front to back from offsets worked out in advance from the counts, so the order
 * of the appends has to match the offset arithmetic above them.
 */
#include "tools/packer/objects/combat/WaterCurrentWriter.h"

#include <cstdint>

namespace packer {

namespace {

void AppendBytes(std::vector<std::byte>& out, const void* data, size_t bytes) {
  const auto* from = static_cast<const std::byte*>(data);
  out.insert(out.end(), from, from + bytes);
}

}  // namespace

std::vector<std::byte> WriteWaterCurrents(std::span<const zyn::WaterCurrentRecord> currents,
                                          std::span<const zyn::WaterCurrentNodeRecord> nodes) {
  const auto count = static_cast<uint32_t>(currents.size());
  zyn::WaterCurrentTable table{};
  table.indexCount = count;
  // Offsets count from the same base as kWaterCurrentTableOffset, not from the start of the
  // returned bytes. With 2 currents the index takes 8 bytes, so currentsOffset is indexOffset + 8.
  table.indexOffset = zyn::kWaterCurrentTableOffset + sizeof(zyn::WaterCurrentTable);
  table.currentCount = count;
  table.currentsOffset = table.indexOffset + count * sizeof(uint32_t);
  uint32_t nodesAt = table.currentsOffset + count * sizeof(zyn::WaterCurrentRecord);
  std::vector<std::byte> out;
  AppendBytes(out, &table, sizeof table);
  for (uint32_t i = 0; i < count; ++i) AppendBytes(out, &i, sizeof i);
  // Taken by value, so nodesOffset is set on a copy and the caller's records stay unchanged.
  for (zyn::WaterCurrentRecord current : currents) {
    current.nodesOffset = nodesAt;
    // Node counts of 3 and 2 put the second current's nodes three records after the first's; the
    // counts must add up to nodes.size().
    nodesAt += static_cast<uint32_t>(current.nodeCount) * sizeof(zyn::WaterCurrentNodeRecord);
    AppendBytes(out, &current, sizeof current);
  }
  AppendBytes(out, nodes.data(), nodes.size_bytes());
  return out;
}

}  // namespace packer
