#pragma once
// The object source lines of burning objects and water volumes:
//   flammable FUEL BURN-RATE HEAT RESISTANCE RECOVERY RADIUS [lit]
//     a fire of one flame point of RADIUS at the object (lit: burning from its set-up);
//   water LEVEL HALF-X HALF-Y HALF-Z BUOYANCY FIRST-DRAG SECOND-DRAG
//     a water volume (family 33): its surface LEVEL above the object, the box bodies float in
//     (half extents about the object), the buoyancy in thousandths and the two drags;
//   current SAMPLES MIN-WIDTH EDGE-FACTOR flat|free NODE NODE ...
//     (once, after water) the volume's current: a curve through two or more nodes
//     X Y Z TX TY TZ SPEED WIDTH in the unit's frame, sampled SAMPLES times a segment, at
//     least MIN-WIDTH wide, EDGE-FACTOR of its speed at its edge; flat: it never pushes up.
//
//   bool handled = false;
//   const bool read = packer::ReadFireWaterObjectLine(keyword, in, object, &handled, &problem);

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// Reads the line when `keyword` is one of the above (`handled` set); false with a problem
/// for a malformed line.
bool ReadFireWaterObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                             std::string* problem);

}  // namespace packer
