#pragma once
// A packed layout copied into a heap section, mutated by the input's (offset, word) pairs and
// set as an instance's object data for one input; the section goes back to the heap after.
//
//   fuzz::MutatedObjectData placed(*world.attacker, world.layout, data, size);
//   const auto* attacks = reinterpret_cast<const zyn::MeleeAttack*>(placed.Section());

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/Instance.h"
#include "fuzz/PlacedLayout.h"

namespace fuzz {

class MutatedObjectData {
 public:
  MutatedObjectData(zyn::Instance& owner, const packer::ByteLayout& layout, const uint8_t* data, size_t size)
      : owner_(owner), section_(static_cast<uint8_t*>(zyn::GameHeap().Alloc(layout.bytes.size(), zyn::kMemMisc))) {
    std::memcpy(section_, layout.bytes.data(), layout.bytes.size());
    PlaceMutatedLayout(layout, section_, data, size);
    objectData_.familyRecord = section_;
    objectData_.familyRecordSize = static_cast<uint32_t>(layout.bytes.size());
    owner_.objectData = &objectData_;
  }
  ~MutatedObjectData() {
    owner_.objectData = nullptr;
    zyn::GameHeap().Free(section_);
  }
  MutatedObjectData(const MutatedObjectData&) = delete;
  MutatedObjectData& operator=(const MutatedObjectData&) = delete;

  const uint8_t* Section() const { return section_; }

 private:
  zyn::Instance& owner_;
  uint8_t* section_;
  zyn::ObjectData objectData_;
};

}  // namespace fuzz
