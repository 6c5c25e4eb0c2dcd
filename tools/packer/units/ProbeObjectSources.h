#pragma once
// The probe statements of object sources (see ObjectSources.h):
//   probe KIND MODE PERIOD BASE BONE WORD END-KIND EX EY EZ [VALUE]
//        the object's next probe definition: kind (0 ray, 1 swept sphere, 6 navigation ray,
//        7 instance-collision ray), refresh mode (0 every refresh, 1 periodic, 2 on demand)
//        and period (ms), start base kind and its bone or segment, the kind's word (mask
//        number 0 to 24, collision class word, or navigation layer 0 to 6), the end offset's
//        kind and offset, and the sphere's diameter or the navigation reach fraction
//   probe-start KIND X Y Z               the start offset of the probe given last: its kind
//        (0 none, 1 the base's frame, 2 the instance's frame, 3 untransformed, 5 the carrier's)
//   probe-group                          starts the next probe group
//   probe-ref TYPE PROBE LIMIT FLAGS [SECOND]
//        a reference of the current group: type (0 height, 1 carried point, 2 hit distance,
//        3 difference; SECOND the probe below), a probe given above, the height limit (0:
//        any) and its flags (0x1 force a refresh, 0x2 hits only)

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement
/// applied to the object; false with `problem` set when the statement is malformed.
bool ReadProbeObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                         std::string* problem);

}  // namespace packer
