#pragma once
// Lays out the family record of an animated prop (object family 6) as loaded data: the
// 64-byte record (no mode, no alternative or idle animation) and, when it has mesh records,
// their list after it, the record's word at +36 pointing at the list.
//
// Its statements, after "record prop" in an object source (see ObjectSources.h):
//   mesh-record MASK          a record of the mesh records applied at birth: of the segments
//                             of MASK's set bits (bit p: segment 31 - p), one is shown at
//                             random and the others hidden
//
//   packer::PropContents crate;
//   packer::ByteLayout out;
//   uint32_t record = packer::AppendPropRecord(out, crate);

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct PropContents {
  std::vector<uint32_t> meshMasks;
};

/// Appends the record and its mesh records; returns the record's offset.
uint32_t AppendPropRecord(ByteLayout& out, const PropContents& contents);
/// Applies one statement of the list above; false with `problem` set for an unknown or
/// malformed statement.
bool ReadPropLine(const std::string& keyword, std::istringstream& in, PropContents* contents, std::string* problem);

}  // namespace packer
