#pragma once
// The bytes of an instance's object data record as loaded: from the record to the end of the
// section that holds it, so a family's checked reader can refuse a record cut short; and the
// same for the record its placement carries.
//
//   std::span<const std::byte> bytes = zyn::FamilyRecordBytes(instance);
//   if (!zyn::ReadHangingRopeFamilyData(bytes, &defaults, &why)) ...

#include <cstddef>
#include <span>

namespace zyn {

class Instance;

/// Empty when the instance has no record or its object is not in the object table.
std::span<const std::byte> FamilyRecordBytes(const Instance& instance);

/// The instance's placement record's birth parameters, from their start to the end of the
/// placement unit's section (the record comes with the unit's file and reaches no further);
/// empty without a placement record, a loaded placement unit or parameters inside its section.
std::span<const std::byte> IntroRecordBytes(const Instance& instance);

}  // namespace zyn
