#pragma once
// Sense-cone sets, the value scripts hand to the AI's senses: a name (owned text or none),
// an entry count and an owned array of entries of five words each. Values own their copies:
// constructing from a set copies it, assigning frees the old copy first.
//
//   zyn::InstallNativeDescriptor("NtSenseCones", &zyn::NewHeapDescriptor<zyn::SenseConesNativeType>);

#include <cstdint>

#include "engine/script/natives/TableNativeType.h"

namespace zyn {

/// Words of one sense-cone entry.
inline constexpr uint32_t kSenseConeEntryWords = 5;

class SenseConesNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// With an initial value: a copy of the set it names; else no name and no entries.
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  /// Frees its own copy, then copies the source's (a null source leaves the value empty).
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

}  // namespace zyn
