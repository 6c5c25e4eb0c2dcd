#pragma once
// Campsites and regions as scripts see them. A campsite value names one camp record of the
// game-flow data (found by camp id when the value is made; null when there is none or the
// data is not loaded): its registry state, flags, instance, object-list name, texts and map
// position. A region value is a region key.
//
//   zyn::InstallNativeDescriptor("NtCampsite", &zyn::NewHeapDescriptor<CampsiteNativeType>);
//   zyn::InstallBuiltNatives("NtCampsite", CampsiteNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {
struct CampRecord;
}

/// Where a camp record keeps what the table of its fields does not name: the camp's
/// object-list index and the intro id of its instance (16-bit each), and the block native 12
/// answers the address of.
inline constexpr uint32_t kCampObjectListIndexOffset = 4;
inline constexpr uint32_t kCampIntroIdOffset = 6;
inline constexpr uint32_t kCampBlockOffset = 32;

/// The camp the value names (its first word), or null.
const zyn::CampRecord* CampOf(const void* value);

/// A campsite value: the last camp whose id is the initial value's first word.
class CampsiteNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

/// "campsite" natives 0 to 12.
std::span<const zyn::BuiltNative> CampsiteNatives();
/// "regionid" natives 0 to 4.
std::span<const zyn::BuiltNative> RegionIdNatives();
/// The key native 2 stores for 0: the shared key of the empty name.
uint32_t DefaultRegionKey();
