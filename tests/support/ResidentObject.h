#pragma once
// An object made resident without the loader: its section as the packer writes it, placed
// in memory with its pointers fixed up and its models listed, filed in the object table
// for the test's lifetime. Instances read it through their ObjectData (`facts`).
//
//   packer::ObjectContents crate = ::test::ObjectOf(71);
//   crate.models.push_back({.bones = {{{0, 0, 1, 0}, -1}}});
//   ::test::ResidentObject resident(crate);
//   instance.objectData = &resident.facts();

#include <cstddef>
#include <cstdint>

#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/resource/AnimationTable.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/archives/ObjectFileWriter.h"

namespace test {

class ResidentObject {
 public:
  explicit ResidentObject(const packer::ObjectContents& contents)
      : objectId_(contents.objectId), sectionSize_(packer::ObjectSection(contents).data.size()),
        placed_(Layout(contents)) {
    zyn::ObjectSectionData* data = placed_.As<zyn::ObjectSectionData>(0);
    if (data->description != nullptr) {
      data->modelCount = data->description->modelCount;
      data->models = data->description->models;
    }
    zyn::ObjectRecord* record = zyn::CreateObjectRecord(objectId_);
    record->state = zyn::kObjectResident;
    record->data = data;
    record->facts.objectId = objectId_;
    record->facts.familyRecord = data->dataRecord.Get();  // as the loader files it
    if (data->description != nullptr) {
      record->facts.headerFlags = data->description->flags1;
      record->facts.flagWord = data->description->flags2;
    }
  }
  ~ResidentObject() { zyn::EraseObjectRecord(objectId_); }
  ResidentObject(const ResidentObject&) = delete;
  ResidentObject& operator=(const ResidentObject&) = delete;

  /// The facts instances of the object point at.
  zyn::ObjectData& facts() { return zyn::FindObjectRecord(objectId_)->facts; }
  zyn::ObjectSectionData& data() { return *placed_.As<zyn::ObjectSectionData>(0); }
  /// Lists the object's animations as the loader does: the record's size set, the
  /// description's list copied into the section data and resolved against the animation table.
  void ListAnimations() {
    zyn::FindObjectRecord(objectId_)->dataSize = static_cast<uint32_t>(sectionSize_);
    zyn::ObjectSectionData& section = data();
    section.animations = section.description->animations;
    section.animationCount = section.description->animationCount;
    zyn::ResolveAnimationList(section.animations.Get(), section.animationCount);
  }

 private:
  static packer::ByteLayout Layout(const packer::ObjectContents& contents) {
    const packer::SectionFileSection section = packer::ObjectSection(contents);
    packer::ByteLayout layout;
    layout.bytes = section.data;
    for (const auto& pointer : section.relocations.internalPointers) layout.pointers.push_back({pointer.offset, pointer.target});
    return layout;
  }

  uint32_t objectId_;
  size_t sectionSize_;
  PlacedLayout placed_;
};

}  // namespace test
