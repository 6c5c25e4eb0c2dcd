#pragma once
// Load checks of a composite's object data (family 2), which the composite reads in place:
// its section descriptors with their component definitions and their references into the
// interaction point and section link tables, those tables, the priority list, the joint
// tables and joint definitions, and each definition's fragment command list with the
// commands it counts, lie inside the object's section. Records of other families are not
// looked at.
//
//   if (const char* why = zyn::FindUberRecordFault(data->dataRecord.Get(), block, size)) FatalError(...);

#include <cstdint>

namespace zyn {

/// Why the composite record at `familyRecord` cannot be read inside the `size` bytes at
/// `block`, or null (also for a record of another family or one outside the block).
const char* FindUberRecordFault(const void* familyRecord, const uint8_t* block, uint32_t size);

}  // namespace zyn
