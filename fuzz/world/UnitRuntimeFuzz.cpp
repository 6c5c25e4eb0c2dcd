// The unit runtime over a unit's intro and IMF lists as the packer writes them, placed in a
// low block and then mutated: the input is a list of (offset, word) pairs written over the
// placed section, so counts, parts, list and record pointers and model pointers take any
// value. Accepted lists are then searched and their parts' data made to arrive.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/instance/units/UnitRuntime.h"
#include "fuzz/LowBlock.h"
#include "fuzz/PlacedLayout.h"
#include "tools/packer/units/UnitRecordsWriter.h"

namespace {

const packer::ByteLayout& BaseLayout(packer::UnitRecordListOffsets* at) {
  static packer::UnitRecordListOffsets offsets;
  static const packer::ByteLayout layout = [] {
    packer::ByteLayout out;
    offsets = packer::AppendUnitRecordLists(
        out, {{1, 30, -1}, {2, 10, -1}, {3, 20, 0}, {4, 20, 2}, {5, 99, 2}},
        {{-1, "a.imf", 1}, {0, "", 0}, {0, "b.imf", 0}, {3, "c.imf", 2}});
    return out;
  }();
  *at = offsets;
  return layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  packer::UnitRecordListOffsets at;
  const packer::ByteLayout& layout = BaseLayout(&at);
  const size_t sectionSize = layout.bytes.size();
  fuzz::LowBlock block(layout.bytes.data(), sectionSize);
  uint8_t* section = block.get();
  layout.FixUpPointers(section);
  // The first pair's words are the counts; the others overwrite words of the section, a
  // value with the top bit set becoming an address inside it.
  uint32_t introCount = at.introCount, imfCount = at.imfCount;
  for (size_t i = 0; i + fuzz::kWordPairSize <= size; i += fuzz::kWordPairSize) {
    uint32_t offset, value;
    std::memcpy(&offset, data + i, 4);
    std::memcpy(&value, data + i + 4, 4);
    if (i == 0) {
      introCount = offset % 0x20000;
      imfCount = value % 64;
      continue;
    }
    fuzz::WriteWordPair(section, sectionSize, offset, value);
  }

  zyn::UnitRecordLists lists;
  lists.intros = reinterpret_cast<const zyn::Ptr32<zyn::IntroRecord>*>(section + at.introList);
  lists.introCount = introCount;
  lists.imfs = reinterpret_cast<const zyn::Ptr32<zyn::UnitImfRecord>*>(section + at.imfList);
  lists.imfCount = imfCount;
  lists.section = section;
  lists.sectionSize = static_cast<uint32_t>(sectionSize);
  char error[160];
  for (bool full : {false, true}) {
    std::unique_ptr<zyn::UnitRuntime> runtime = zyn::UnitRuntime::Create(lists, full, error, sizeof error);
    if (!runtime) continue;
    for (uint32_t id : {0u, 10u, 20u, 30u, 99u, 0xFFFFFFFFu}) runtime->FindIntro(lists, id);
    for (int32_t part = -2; part <= 128; part += 5) runtime->OnPartDataArrived(lists, part);
  }
  return 0;
}
