#pragma once
// The statements of object sources (see ObjectSources.h) for run-time traversal lines,
// tethers and timed faders:
//   markup-line EX EY EZ MIN MAX TYPE [MIN MAX TYPE...]   a "DynamicMarkupComponent" block:
//                                  the end offset, then slope bands in degrees with their
//                                  markup types (-1 -1 for any slope); its start is segment 0
//   tether-object                  the object's record is a family-36 tag (a tether)
//   fader LIFETIME                 the object's record is a family-59 fader of the lifetime
//                                  in seconds ...
//   fader-variant MODEL FLAGS      ... with a variant of the model index and flags (bit 0:
//                                  keep the instance at the end), in order

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is one of the statements above (`handled`), with the statement kept
/// in `object`; false with `problem` set when the statement is malformed.
bool ReadPlacedFamilyObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object,
                                bool* handled, std::string* problem);

/// Appends the "DynamicMarkupComponent" block with its bands; answers the block's offset.
uint32_t AppendDynamicMarkupBlock(ByteLayout& out, const DynamicMarkupContents& contents);

}  // namespace packer
