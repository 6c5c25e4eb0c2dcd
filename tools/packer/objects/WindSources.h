#pragma once
// Wind sources in the packer, shared by effect sets and unit data: the readable form of a
// node, and the 12-byte source with its 180-byte nodes as loaded data holds them.
//   wind-node ACTIVE OPTIONS OUTER INNER INTERVAL-B INTERVAL-A STRENGTH-B STRENGTH-A
//             ANGLE-B ANGLE-A RIPPLE-SPEED RIPPLE-PERIOD STRENGTH ANGLE
// ACTIVE and OPTIONS are bytes (options bit 0: reverse); radii in world units, intervals in
// seconds, angles in degrees. STRENGTH and ANGLE are where the node's gusts start from.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/instance/units/WindSourceData.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

/// A wind source: its flags and its nodes' authored parameters (the state words are written
/// as given).
struct WindSourceContents {
  uint8_t overridesUnitWide = 0;
  uint8_t overridesUnitPart = 0;
  std::vector<zyn::WindNodeRecord> nodes;
};

/// Reads the words after "wind-node"; false with `problem` set when they are malformed.
bool ReadWindNode(std::istringstream& in, zyn::WindNodeRecord* node, std::string* problem);
/// Appends a "wind-node" line's node to the source; false with `problem` set when it is
/// malformed or the source is full.
bool AddWindNode(std::istringstream& in, WindSourceContents* wind, std::string* problem);
/// Writes the source's record at `at`, its nodes appended and pointed at.
void WriteWindSource(ByteLayout& out, uint32_t at, const WindSourceContents& wind);

}  // namespace packer
