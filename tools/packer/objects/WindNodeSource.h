#pragma once
// The readable form of a wind node, shared by effect sets and unit data:
//   wind-node ACTIVE OPTIONS OUTER INNER INTERVAL-B INTERVAL-A STRENGTH-B STRENGTH-A
//             ANGLE-B ANGLE-A RIPPLE-SPEED RIPPLE-PERIOD STRENGTH ANGLE
// ACTIVE and OPTIONS are bytes (options bit 0: reverse); radii in world units, intervals in
// seconds, angles in degrees. STRENGTH and ANGLE are where the node's gusts start from.

#include <sstream>
#include <string>

#include "engine/world/emitters/WindSourceData.h"

namespace packer {

/// Reads the words after "wind-node"; false with `problem` set when they are malformed.
bool ReadWindNode(std::istringstream& in, zyn::WindNodeRecord* node, std::string* problem);

}  // namespace packer
