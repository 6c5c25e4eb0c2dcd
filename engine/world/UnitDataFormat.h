#pragma once
// The head of a unit's root record (UnitData), the primary section of a unit's section
// file: the words a level load reads before anything else of the unit.
//
//   const auto* head = static_cast<const zyn::UnitDataHead*>(primaryData);
//   if (head->version != zyn::kUnitDataVersion) ...   // data of another build

#include <cstddef>
#include <cstdint>

namespace zyn {

/// The version word every unit's data carries.
constexpr uint32_t kUnitDataVersion = 0x4C204BE;

struct UnitDataHead {
  uint32_t settingsCopy[4];  ///< words the completion fills from the unit's settings
  uint32_t version;          ///< kUnitDataVersion
  uint32_t reserved;
  int32_t unitId;            ///< the unit's id
  uint32_t reserved2;
};
static_assert(sizeof(UnitDataHead) == 32);
static_assert(offsetof(UnitDataHead, version) == 16);
static_assert(offsetof(UnitDataHead, unitId) == 24);

}  // namespace zyn
