#pragma once
// Places effect sets written by the packer as design data under their ids, as the section
// loader leaves them (pointer words fixed up), and removes them with the fixture.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/fx/EmitterDefinitions.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/resource/SectionFormat.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tools/packer/objects/EffectSetWriter.h"

namespace zyn::test {

class EffectSetTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kDesignDataType = 7;

  ~EffectSetTest() override {
    for (uint32_t id : placed_) {
      if (FindDTPData(id) != nullptr) designData_.ReleaseResource(static_cast<ResolveHandle>(id));
    }
  }

  /// Places the set's bytes under `id`; the set as loaded.
  EffectSetRecord* Place(uint32_t id, const packer::ByteLayout& layout) {
    bool existed = false;
    const auto size = static_cast<uint32_t>(layout.bytes.size());
    designData_.AllocateTyped(id, 0, 0, size, &existed);
    auto* bytes = static_cast<uint8_t*>(designData_.GetData(static_cast<ResolveHandle>(id)));
    std::memcpy(bytes, layout.bytes.data(), size);
    layout.FixUpPointers(bytes);
    designData_.Construct(static_cast<ResolveHandle>(id), ResolveSectionRecord{});
    placed_.push_back(id);
    return reinterpret_cast<EffectSetRecord*>(bytes);
  }
  /// Places a set of the one emitter under `id`; its record as loaded.
  EmitterDataRecord* PlaceEmitter(uint32_t id, const packer::EffectEmitterSource& emitter) {
    packer::EffectSetSource set;
    set.dtpId = id;
    set.emitters = {emitter};
    return Place(id, packer::WriteEffectSet(set))->emitters.Get();
  }
  /// Takes the resource away (its records go with it).
  void Unload(uint32_t id) { designData_.ReleaseResource(static_cast<ResolveHandle>(id)); }

  /// An enabled emitter with nothing else set.
  static packer::EffectEmitterSource EnabledEmitter() {
    packer::EffectEmitterSource emitter;
    emitter.record.flagsA = EmitterDataRecord::kEnabled;
    return emitter;
  }

 private:
  DTPDataSection designData_;
  ScopedSectionHandler designHandler_{kDesignDataType, &designData_};
  std::vector<uint32_t> placed_;
};

}  // namespace zyn::test
