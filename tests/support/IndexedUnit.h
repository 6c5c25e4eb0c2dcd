#pragma once
// A unit's data placed as the loader leaves it, with the runtime index relocation builds, so
// its placement records can be found by intro id once it is filed in a stream unit slot.
//
//   ::test::IndexedUnit harbour(source);
//   harbour.LoadInto(zyn::GetStreamUnits()[3], 10);   // the test forgets the slot afterwards

#include <cstdint>
#include <memory>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace test {

struct IndexedUnit {
  explicit IndexedUnit(const packer::UnitSource& source) : placed(packer::LayOutUnitData(source)) {
    data = placed.As<zyn::UnitData>(0);
    const zyn::UnitContents& contents = *data->contents;
    const zyn::UnitRecordLists lists = {contents.intros.Get(), contents.introCount, contents.imfs.Get(),
                                        contents.imfCount, placed.data(), static_cast<uint32_t>(placed.size())};
    char error[160] = {};
    runtime = zyn::UnitRuntime::Create(lists, false, error, sizeof error);
  }
  /// Files the unit in the slot as loaded under the id.
  void LoadInto(zyn::StreamUnit& slot, int32_t unitId) {
    slot.unitId = unitId;
    slot.state = zyn::StreamUnit::kLoaded;
    slot.unitData = data;
    slot.unitDataSize = static_cast<uint32_t>(placed.size());
    slot.runtime = runtime.get();
  }

  PlacedLayout placed;
  zyn::UnitData* data = nullptr;
  std::unique_ptr<zyn::UnitRuntime> runtime;
};

}  // namespace test
