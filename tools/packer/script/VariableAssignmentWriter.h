#pragma once
// Variable assignments as object and unit sources give them, and their stored records
// (zyn::StoredVariableAssignment) with their names:
//   NAME SCOPE bool|int|float VALUE
//
//   packer::AssignmentSource open;
//   if (packer::ReadAssignment(tokens, &open)) sources.push_back(open);
//   const uint32_t records = packer::LayOutAssignments(layout, sources);

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/variables/VariableRecords.h"
#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct AssignmentSource {
  std::string name;
  int32_t scope = 0;
  int32_t kind = 0;
  zyn::VariableRecordValue value = {};
};

/// Reads the rest of the line as one assignment; false when it is malformed.
bool ReadAssignment(std::istringstream& in, AssignmentSource* out);
/// Appends the records and their names; the first record's offset (0 when there are none).
uint32_t LayOutAssignments(ByteLayout& out, const std::vector<AssignmentSource>& assignments);
/// Lays the list out and writes its count at `count` and its reference at `pointer` (a null
/// reference for an empty list).
void PutAssignments(ByteLayout& out, uint32_t count, uint32_t pointer, const std::vector<AssignmentSource>& list);

}  // namespace packer
