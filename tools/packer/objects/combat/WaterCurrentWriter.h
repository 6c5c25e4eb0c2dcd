#pragma once
// The current tables of a water volume's family record, as the water reader reads them after
// the 332-byte water data: the table head, the index array, the current records, their nodes.
//
//   const std::vector<std::byte> tables = packer::WriteWaterCurrents(currents, nodes);
//   record.insert(record.end(), tables.begin(), tables.end());   // right after the water data

#include <cstddef>
#include <span>
#include <vector>

#include "game/physics/families/water/WaterCurrentRecords.h"

namespace packer {

/// The tables for the given currents (each current's nodes in `nodes`, as many as its
/// nodeCount, in current order), every current indexed in order; nodesOffset is filled in.
std::vector<std::byte> WriteWaterCurrents(std::span<const zyn::WaterCurrentRecord> currents,
                                          std::span<const zyn::WaterCurrentNodeRecord> nodes);

}  // namespace packer
