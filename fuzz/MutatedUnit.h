#pragma once
// A packed unit placed in a low block with the input's mutations over it, as the section
// loader leaves one; the targets go on only when the unit check accepts it, and file it in a
// stream slot as the streaming leaves a loaded unit.
//
//   fuzz::MutatedUnit placed(BaseLayout(), data, size, kUnitId);
//   if (!placed.Accepted()) return 0;
//   zyn::StreamUnit& slot = placed.FileAsLoaded(kSlot);

#include <cstddef>
#include <cstdint>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "fuzz/LowBlock.h"
#include "fuzz/PlacedLayout.h"
#include "tools/packer/archives/ByteLayout.h"

namespace fuzz {

class MutatedUnit {
 public:
  /// The layout's unit with the input's pairs over it and `unitId` as its id.
  MutatedUnit(const packer::ByteLayout& layout, const uint8_t* data, size_t size, int32_t unitId)
      : block_(layout.bytes.data(), layout.bytes.size()), size_(static_cast<uint32_t>(layout.bytes.size())),
        unitId_(unitId) {
    PlaceMutatedLayout(layout, block_.get(), data, size);
    unit()->unitId = static_cast<decltype(zyn::UnitData::unitId)>(unitId);
  }

  zyn::UnitData* unit() const { return reinterpret_cast<zyn::UnitData*>(block_.get()); }
  zyn::SectionSpan span() const { return {block_.get(), size_}; }
  /// Whether the unit check takes the mutated unit.
  bool Accepted() const {
    char reason[kReasonSize];
    return zyn::CheckUnitData(unit(), span(), reason, sizeof reason);
  }
  /// Stream slot `index`, emptied, then holding the unit as loaded.
  zyn::StreamUnit& FileAsLoaded(uint32_t index) const {
    zyn::StreamUnit& slot = zyn::GetStreamUnits()[index];
    slot = zyn::StreamUnit{};
    slot.unitId = unitId_;
    slot.state = zyn::StreamUnit::kLoaded;
    slot.unitData = unit();
    slot.unitDataSize = size_;
    return slot;
  }

 private:
  static constexpr size_t kReasonSize = 160;
  LowBlock block_;
  uint32_t size_;
  int32_t unitId_;
};

}  // namespace fuzz
