#pragma once
// The bytes of an instance's object data record as loaded: from the record to the end of the
// section that holds it, so a family's checked reader can refuse a record cut short.
//
//   std::span<const std::byte> bytes = zyn::FamilyRecordBytes(instance);
//   if (!zyn::ReadHangingRopeFamilyData(bytes, &defaults, &why)) ...

#include <cstddef>
#include <span>

namespace zyn {

class Instance;

/// Empty when the instance has no record or its object is not in the object table.
std::span<const std::byte> FamilyRecordBytes(const Instance& instance);

}  // namespace zyn
