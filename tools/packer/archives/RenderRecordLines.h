#pragma once
// The general-bank source lines of the render record's screen-effect words:
//
//   render-material OFFSET MATERIAL       a material (resource id) at a word of 4124 to 7680, once each
//   offscreen-alpha-depth SCALE RANGE     the offscreen composite's floats at 4296 and 4300
//   rig-light INDEX RX RY RZ PX PY PZ TYPE RADIUS INTENSITY R G B
//                                         a rig light (0-2): Euler degrees, position, the light
//                                         record's type, radius, intensity and colour bytes
//   rig-glow ON W1 W2 W3                  the glow switch and the three levels' weights
//   rig-blur WIDTH1 FACTOR1 WIDTH2 FACTOR2 WIDTH3 FACTOR3
//   rig-thresholds S1 E1 S2 E2 S3 E3
//   rig-view LANE2 DIVISOR REGISTER7W     the quarter downsample's two values, register 7.w

#include <sstream>
#include <string>

#include "tools/packer/archives/BankWriters.h"

namespace packer {

/// True for the keywords above.
bool IsRenderRecordLine(const std::string& keyword);
/// Reads one of those lines into the bank; false with `problem` set for a malformed one.
bool ReadRenderRecordLine(const std::string& keyword, std::istringstream& in, GeneralBankSource* bank,
                          std::string* problem);

}  // namespace packer
