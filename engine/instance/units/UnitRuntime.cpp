/*
 * Builds lookup tables over a unit's intro and IMF lists and answers queries from them without
 * walking the lists. Create checks the lists, stamps each IMF record with its index, checks again,
 * and only then reads the records into bit sets, part slots, ranges and a sorted id table. The
 * tables hold positions, not pointers, so FindIntro and OnPartDataArrived must be given the same
 * lists in the same order. OnPartDataArrived later adds to the ready bits that Create set for the
 * default part.
 */
#include "engine/instance/units/UnitRuntime.h"

#include <algorithm>
#include <cstdio>

#include "engine/instance/componentcore/PartMask.h"
#include "engine/instance/units/SectionSpan.h"

namespace zyn {

namespace {

// The sorted index keeps intro indexes in 16 bits.
constexpr uint32_t kMaxIntros = 0xFFFF;

// The length is 64-bit so that a count from the data times an element size cannot wrap to a small
// number that would pass.
bool Within(const UnitRecordLists& lists, const void* at, uint64_t bytes) {
  return SectionSpan{lists.section, lists.sectionSize}.Holds(at, bytes);
}

// Index 37 sets bit 5 of word 1. The array must already hold that word.
void SetBit(Array<uint32_t>& bits, uint32_t index) { bits[index / 32] |= 1u << (index % 32); }

// A record without a loaded model gives 0, which differs from the drawable kind, so it never
// counts as ready.
uint32_t ModelKind(const UnitImfRecord& record) {
  return record.loadedModel != nullptr ? *record.loadedModel.Get() : 0;
}

// First and last index of each part slot, from a per-record part + 1 array.
void BuildRanges(const Array<uint8_t>& parts, UnitRuntime::PartRange* ranges) {
  // Each value indexes these arrays directly, so it must be below kPartSlots.
  bool seen[UnitRuntime::kPartSlots] = {};
  uint32_t last[UnitRuntime::kPartSlots] = {};
  for (uint32_t i = 0; i < parts.Count(); ++i) {
    const uint8_t slot = parts[i];
    if (!seen[slot]) ranges[slot].first = i;
    seen[slot] = true;
    last[slot] = i;
  }
  for (uint32_t slot = 0; slot < UnitRuntime::kPartSlots; ++slot) {
    // A range spans from a part's first record to its last and may enclose records of other parts:
    // slots {0, 2, 0, 2} give slot 0 first 0, count 3, and slot 2 first 1, count 3. Users must
    // still compare each record's slot. A part with no records gets count 0.
    ranges[slot] = seen[slot] ? UnitRuntime::PartRange{ranges[slot].first, last[slot] - ranges[slot].first + 1}
                              : UnitRuntime::PartRange{};
  }
}

// Checks the lists and records against the section; false with a message when one does not fit.
bool Refuse(char* error, size_t errorSize, const char* what, uint32_t index) {
  std::snprintf(error, errorSize, "%s %u does not fit the unit's data", what, index);
  return false;
}

// Each test makes the next read possible: the list before its entries, a record before its part or
// model pointer. An empty list passes whatever its pointer is.
bool CheckLists(const UnitRecordLists& lists, char* error, size_t errorSize) {
  auto fail = [&](const char* what, uint32_t index) { return Refuse(error, errorSize, what, index); };
  if (lists.introCount > kMaxIntros) return fail("intro count", lists.introCount);
  if (lists.introCount > 0 && !Within(lists, lists.intros, uint64_t{lists.introCount} * sizeof(Ptr32<IntroRecord>))) {
    return fail("intro list of count", lists.introCount);
  }
  for (uint32_t i = 0; i < lists.introCount; ++i) {
    const IntroRecord* intro = lists.intros[i];
    if (!Within(lists, intro, sizeof(IntroRecord))) return fail("intro", i);
    if (!PartMask::Fits(intro->part)) return fail("part of intro", i);
  }
  if (lists.imfCount > 0 && !Within(lists, lists.imfs, uint64_t{lists.imfCount} * sizeof(Ptr32<UnitImfRecord>))) {
    return fail("IMF list of count", lists.imfCount);
  }
  for (uint32_t i = 0; i < lists.imfCount; ++i) {
    const UnitImfRecord* record = lists.imfs[i];
    if (!Within(lists, record, sizeof(UnitImfRecord))) return fail("IMF record", i);
    if (!PartMask::Fits(record->part)) return fail("part of IMF record", i);
    // Only the first word is tested because ModelKind reads no further; null is allowed.
    if (record->loadedModel != nullptr && !Within(lists, record->loadedModel.Get(), sizeof(uint32_t))) {
      return fail("model data of IMF record", i);
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<UnitRuntime> UnitRuntime::Create(const UnitRecordLists& lists, bool full, char* error,
                                                 size_t errorSize) {
  if (!CheckLists(lists, error, errorSize)) return nullptr;
  // The bit indexes are the only words written into the data. A record overlapping what was
  // checked could change it, even a later list entry: each record is checked again before
  // its write, and the lists once more after all of them.
  for (uint32_t i = 0; i < lists.imfCount; ++i) {
    UnitImfRecord* record = lists.imfs[i];
    if (!Within(lists, record, sizeof(UnitImfRecord))) {
      Refuse(error, errorSize, "IMF record", i);
      return nullptr;
    }
    record->bitIndex = i;
  }
  if (!CheckLists(lists, error, errorSize)) return nullptr;

  auto runtime = std::make_unique<UnitRuntime>();
  runtime->partLoaded[0] = 1;
  // Rounds up to whole words: 33 records take 2 words, none take 0.
  const uint32_t words = (lists.imfCount + 31) / 32;
  for (Array<uint32_t>* bits : {&runtime->imfReady, &runtime->imfNamed, &runtime->imfFlagged,
                                &runtime->imfKind2, &runtime->imfHasCollision}) {
    bits->Resize(words, 0u);
  }
  runtime->imfPart.Resize(lists.imfCount, 0);
  for (uint32_t i = 0; i < lists.imfCount; ++i) {
    const UnitImfRecord& record = *lists.imfs[i];
    // Records of other parts stay unready here, even with a drawable model, until
    // OnPartDataArrived is called for their part.
    if (record.part == kDefaultPart && ModelKind(record) == kImfModelKindDrawable) SetBit(runtime->imfReady, i);
    if (record.modelFileName != nullptr) SetBit(runtime->imfNamed, i);
    if (record.word136 != 0) SetBit(runtime->imfFlagged, i);
    if (full && ModelKind(record) == kImfModelKindDrawable) SetBit(runtime->imfKind2, i);
    if (full && record.collisionItems != nullptr) SetBit(runtime->imfHasCollision, i);
    runtime->imfPart[i] = static_cast<uint8_t>(record.part + 1);
  }
  BuildRanges(runtime->imfPart, runtime->imfRange);

  struct IdAndIndex {
    uint32_t id;
    uint16_t index;
  };
  Array<IdAndIndex> pairs;
  pairs.Reserve(lists.introCount);
  runtime->introPart.Resize(lists.introCount, 0);
  for (uint32_t i = 0; i < lists.introCount; ++i) {
    const IntroRecord& intro = *lists.intros[i];
    runtime->introPart[i] = static_cast<uint8_t>(intro.part + 1);
    pairs.PushBack({intro.uniqueId, static_cast<uint16_t>(i)});
  }
  BuildRanges(runtime->introPart, runtime->introRange);
  // Only ids are compared, so intros sharing an id end up in no defined order and FindIntro
  // returns one of them.
  std::sort(pairs.begin(), pairs.end(), [](const IdAndIndex& a, const IdAndIndex& b) { return a.id < b.id; });
  runtime->sortedIntroIds.Reserve(lists.introCount);
  runtime->sortedIntroIndex.Reserve(lists.introCount);
  for (const IdAndIndex& pair : pairs) {
    runtime->sortedIntroIds.PushBack(pair.id);
    runtime->sortedIntroIndex.PushBack(pair.index);
  }
  return runtime;
}

IntroRecord* UnitRuntime::FindIntro(const UnitRecordLists& lists, uint32_t uniqueId) const {
  // Intros with ids 40, 10, 25 are stored as ids {10, 25, 40} and indexes {1, 2, 0}. Looking up 25
  // stops at position 1 and yields intro 2; looking up 30 stops at 40, which differs, so the
  // result is null.
  const uint32_t* found = std::lower_bound(sortedIntroIds.begin(), sortedIntroIds.end(), uniqueId);
  if (found == sortedIntroIds.end() || *found != uniqueId) return nullptr;
  const uint16_t index = sortedIntroIndex[static_cast<uint32_t>(found - sortedIntroIds.begin())];
  return index < lists.introCount ? lists.intros[index].Get() : nullptr;
}

void UnitRuntime::OnPartDataArrived(const UnitRecordLists& lists, int32_t part) {
  if (!PartMask::Fits(part)) return;
  const uint32_t slot = static_cast<uint32_t>(part + 1);
  partLoaded[slot] = 1;
  const PartRange range = imfRange[slot];
  for (uint32_t i = range.first; i < range.first + range.count && i < lists.imfCount; ++i) {
    // The slot test skips other parts' records lying inside the range. Bits are only ever set, so
    // a repeated call for a part clears nothing.
    if (imfPart[i] == slot && ModelKind(*lists.imfs[i]) == kImfModelKindDrawable) SetBit(imfReady, i);
  }
}

}  // namespace zyn
