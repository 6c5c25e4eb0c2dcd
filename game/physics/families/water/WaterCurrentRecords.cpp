/*
 * Builds a WaterCurrentSet from the tables in a water volume's family record. ReadWaterCurrents
 * checks the table head, then each current, then each node, and only afterwards makes the runtime
 * currents that point into the node array. It works on a local set and assigns it to the output
 * last, so a refusal changes nothing there. Because currents hold pointers into their own set's
 * nodes, copying a set must move those pointers to the new array.
 */
#include "game/physics/families/water/WaterCurrentRecords.h"

#include <cmath>
#include <cstring>

namespace zyn {

namespace {

bool CurrentRefuse(const char** why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

bool CurrentFinite(const float* values, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

/// True when [offset, offset + count x size) lies in the record.
bool CurrentHolds(std::span<const std::byte> record, uint64_t offset, uint64_t count, uint64_t size) {
  // The offset is tested first so that the subtraction cannot wrap below zero. In a 400-byte
  // record, 2 nodes of 32 bytes at offset 332 fit, since 64 <= 68.
  return offset <= record.size() && count * size <= record.size() - offset;
}

template <typename T>
T CurrentReadAt(std::span<const std::byte> record, uint64_t offset) {
  T value;
  // Copies the bytes because the stored value may lie at any alignment; the caller must have
  // checked the range.
  std::memcpy(&value, record.data() + offset, sizeof(T));
  return value;
}

WaterCurrentNode CurrentNodeOf(const WaterCurrentNodeRecord& stored) {
  WaterCurrentNode node;
  node.position = {stored.position[0], stored.position[1], stored.position[2], 0.0f};
  node.tangent = {stored.tangent[0], stored.tangent[1], stored.tangent[2], 0.0f};
  node.speed = stored.speed;
  node.width = stored.width;
  return node;
}

}  // namespace

// The declared copy operations also suppress the implicit moves, so a set given up with std::move
// still comes through here.
WaterCurrentSet& WaterCurrentSet::operator=(const WaterCurrentSet& other) {
  if (this == &other) return *this;
  nodes = other.nodes;
  currents = other.currents;
  indices = other.indices;
  // Each pointer keeps its index: one at node 5 of the other set ends at node 5 of this one. Null
  // stays null.
  for (WaterCurrent& current : currents)
    if (current.nodes != nullptr) current.nodes = nodes.data() + (current.nodes - other.nodes.data());
  return *this;
}

bool ReadWaterCurrents(std::span<const std::byte> record, WaterCurrentSet* out, const char** why) {
  WaterCurrentSet set;
  // Below 332 + 16 = 348 bytes there is no whole table head, which counts as a volume without
  // currents, not as an error.
  if (record.size() < kWaterCurrentTableOffset + sizeof(WaterCurrentTable)) {
    *out = set;
    return true;
  }
  const auto table = CurrentReadAt<WaterCurrentTable>(record, kWaterCurrentTableOffset);
  // The counts are bounded before they size the vector below.
  if (table.currentCount > kMaxWaterCurrents || table.indexCount > kMaxWaterCurrents)
    return CurrentRefuse(why, "a water volume has too many currents");
  if (!CurrentHolds(record, table.indexOffset, table.indexCount, sizeof(uint32_t)) ||
      !CurrentHolds(record, table.currentsOffset, table.currentCount, sizeof(WaterCurrentRecord)))
    return CurrentRefuse(why, "a water current table lies outside the record");
  std::vector<WaterCurrentRecord> stored(table.currentCount);
  uint64_t nodeTotal = 0;
  for (uint32_t c = 0; c < table.currentCount; ++c) {
    stored[c] = CurrentReadAt<WaterCurrentRecord>(record, table.currentsOffset + uint64_t{c} * sizeof(WaterCurrentRecord));
    const WaterCurrentRecord& current = stored[c];
    // The negative test comes before the cast, which would turn -1 into a huge count.
    if (current.nodeCount < 0 || static_cast<uint32_t>(current.nodeCount) > kMaxWaterCurrentNodes)
      return CurrentRefuse(why, "a water current has a node count out of range");
    // Counts of 0 and 1 are accepted here; WaterCurrent::FlowAt answers zero flow for them.
    if (current.samplesPerSegment < 0 || current.samplesPerSegment > kMaxWaterCurrentSamples)
      return CurrentRefuse(why, "a water current has a sample count out of range");
    if (!CurrentHolds(record, current.nodesOffset, static_cast<uint32_t>(current.nodeCount), sizeof(WaterCurrentNodeRecord)))
      return CurrentRefuse(why, "a water current's nodes lie outside the record");
    if (!CurrentFinite(current.matrix, 16) || !std::isfinite(current.minWidth) || !std::isfinite(current.edgeSpeedFactor))
      return CurrentRefuse(why, "a water current value is not finite");
    nodeTotal += static_cast<uint32_t>(current.nodeCount);
  }
  set.nodes.reserve(nodeTotal);
  for (const WaterCurrentRecord& current : stored) {
    for (int32_t n = 0; n < current.nodeCount; ++n) {
      const auto node = CurrentReadAt<WaterCurrentNodeRecord>(
          record, current.nodesOffset + uint64_t{static_cast<uint32_t>(n)} * sizeof(WaterCurrentNodeRecord));
      if (!CurrentFinite(node.position, 8)) return CurrentRefuse(why, "a water current node value is not finite");
      set.nodes.push_back(CurrentNodeOf(node));
    }
  }
  // Pointers are taken only now that the node array has stopped growing. Node counts of 3, 0 and 4
  // give a start at 0, a null pointer and a start at 3.
  uint64_t first = 0;
  for (const WaterCurrentRecord& current : stored) {
    WaterCurrent runtime;
    runtime.nodeCount = current.nodeCount;
    runtime.nodes = current.nodeCount > 0 ? set.nodes.data() + first : nullptr;
    std::memcpy(runtime.matrix.m, current.matrix, sizeof current.matrix);
    runtime.active = current.active;
    runtime.minWidth = current.minWidth;
    runtime.edgeSpeedFactor = current.edgeSpeedFactor;
    runtime.samplesPerSegment = current.samplesPerSegment;
    runtime.horizontalOnly = current.horizontalOnly;
    set.currents.push_back(runtime);
    first += static_cast<uint32_t>(current.nodeCount);
  }
  for (uint32_t i = 0; i < table.indexCount; ++i) {
    const auto index = CurrentReadAt<uint32_t>(record, table.indexOffset + uint64_t{i} * sizeof(uint32_t));
    // WaterVolume::FlowAt uses these indices without a test of its own, so it relies on this one.
    if (index >= table.currentCount) return CurrentRefuse(why, "a water current index names no current");
    set.indices.push_back(index);
  }
  *out = set;
  return true;
}

}  // namespace zyn
