#pragma once
// The bounds statements of object sources (see ObjectSources.h), what the drawable's box
// is made from:
//   skeleton-bounds                      the box is the skeleton's bone spheres
//   box-margin M                         grows a static object's bone boxes on every side
//   transform-box X0 Y0 Z0 X1 Y1 Z1      the box an instance's transform starts with (around
//                                        its position; skeleton boxes always hold it)
//   model-bounds X0 Y0 Z0 X1 Y1 Z1       the skinned model's own box (model space)
//   bone-bounds BONE CX CY CZ R X0 Y0 Z0 X1 Y1 Z1 SIZE    the skinned model's bone BONE:
//                                        its sphere (R 0: none), box and size, in bone space
// Boxes are ordered (each minimum at most its maximum); sizes, radii and the margin are not
// negative.

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement
/// applied to the object; false with `problem` set when the statement is malformed.
bool ReadBoundsObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object, bool* handled,
                          std::string* problem);

}  // namespace packer
