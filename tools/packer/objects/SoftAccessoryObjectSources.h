#pragma once
// The statement of object sources (see ObjectSources.h) that lists an object's soft
// accessory records (255 at most), in order:
//   soft-accessory [pinned] [further WORD]   a record; a pinned one keeps its section

#include <sstream>
#include <string>

#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

/// True when the keyword is the statement above (`handled`), with the record appended to the
/// object; false with `problem` set when it is malformed or one too many.
bool ReadSoftAccessoryObjectLine(const std::string& keyword, std::istringstream& in, ObjectContents* object,
                                 bool* handled, std::string* problem);

}  // namespace packer
