/*
 * Walks an animation set's tables and lists to prove that they stay inside the object data before
 * a player follows them. CheckAnimSet tests the set record first, because the later steps read its
 * fields, then runs the request, event, weight table and program checks in turn and keeps the
 * first failure. A table's bounds are proven before a row of it is read, and lists without a count
 * are walked with a bounds test at every step. AcceptAnimSet reduces the outcome to yes or no and
 * logs the reason for a refusal.
 */
#include "engine/anim/layered/channels/AnimSetCheck.h"

#include "engine/anim/layered/program/AnimProgramVM.h"
#include "engine/core/log/Log.h"

namespace zyn {

namespace {

// A count of 0 passes whatever the pointer is, so an empty table may be null. The product is taken
// in 64 bits and compared with the extent's length before the cast, so a huge count cannot wrap to
// a small size: 0x10000000 rows of 36 bytes are 0x240000000 bytes, which 32 bits would cut to
// 0x40000000.
bool HoldsArray(const AnimDataExtent& data, const void* pointer, uint64_t count, uint64_t size) {
  if (count == 0) return true;
  const uint64_t bytes = count * size;
  return pointer != nullptr && bytes <= data.end - data.begin && data.Holds(pointer, static_cast<size_t>(bytes));
}

// Walks records of varying length up to the end mark. The top four flag bits count payload units,
// so flags 0x2000 mean 8 + 2 * 4 = 16 bytes to the next record. A step is at least 8 bytes, so the
// walk either meets the mark or leaves the data.
bool EventListEnds(const AnimDataExtent& data, const uint8_t* events) {
  if (events == nullptr) return true;
  const uint8_t* at = events;
  while (true) {
    if (!data.Holds(at, sizeof(uint16_t))) return false;
    uint16_t flags;
    __builtin_memcpy(&flags, at, sizeof flags);
    // Tested before the size is worked out: the mark's bits would otherwise read as a payload of
    // 15 units. The mark needs just its own two bytes inside the data, not a full header.
    if (flags == kAnimEventListEnd) return true;
    const uint32_t bytes = kAnimEventHeaderBytes + (flags >> kAnimEventPayloadShift) * kAnimEventUnitBytes;
    if (!data.Holds(at, bytes)) return false;
    at += bytes;
  }
}

bool WeightTableEnds(const AnimDataExtent& data, const BoneWeightRange* ranges) {
  if (ranges == nullptr) return true;
  for (const BoneWeightRange* at = ranges;; ++at) {
    // The end range must fit as a whole record too, although its first field is what ends the
    // walk.
    if (!data.Holds(at, sizeof(BoneWeightRange))) return false;
    if (at->first == kBoneRangeEnd) return true;
  }
}

AnimSetCheck CheckRequests(const AnimSetData& set, const AnimDataExtent& data) {
  if (!HoldsArray(data, set.requests.Get(), set.requestCount, sizeof(AnimRequest))) return AnimSetCheck::kListOutside;
  for (uint32_t r = 0; r < set.requestCount; ++r) {
    const AnimRequest& request = set.requests.Get()[r];
    // Both lists are checked, even though a request with entries does not use its ids.
    if (!HoldsArray(data, request.ids.Get(), request.idCount, sizeof(uint16_t)) ||
        !HoldsArray(data, request.entries.Get(), request.entryCount, sizeof(AnimRequestEntry))) {
      return AnimSetCheck::kRequestListOutside;
    }
  }
  return AnimSetCheck::kGood;
}

AnimSetCheck CheckEvents(const AnimSetData& set, const AnimDataExtent& data) {
  if (!HoldsArray(data, set.animations.Get(), set.animationCount, sizeof(AnimationListRecord)) ||
      !HoldsArray(data, set.eventOwners.Get(), set.eventOwnerCount, sizeof(AnimEventOwner))) {
    return AnimSetCheck::kListOutside;
  }
  const uintptr_t owners = reinterpret_cast<uintptr_t>(set.eventOwners.Get());
  for (uint32_t a = 0; a < set.animationCount; ++a) {
    const uint32_t word = set.animations.Get()[a].eventOwner;
    if (word == 0) continue;
    // The word is an address in the owner table, not an index. With three 8-byte owners at 0x1000,
    // 0x1010 is record 2, 0x1014 fails the remainder test and 0x1018 fails the count. A word below
    // the table wraps here, but the first test of the condition refuses it.
    const uintptr_t offset = word - owners;
    if (word < owners || offset / sizeof(AnimEventOwner) >= set.eventOwnerCount || offset % sizeof(AnimEventOwner) != 0) {
      return AnimSetCheck::kEventOwnerBad;
    }
  }
  for (uint32_t o = 0; o < set.eventOwnerCount; ++o) {
    if (!EventListEnds(data, set.eventOwners.Get()[o].events.Get())) return AnimSetCheck::kEventListOutside;
  }
  return AnimSetCheck::kGood;
}

AnimSetCheck CheckWeightTables(const AnimSetData& set, const AnimDataExtent& data) {
  if (!HoldsArray(data, set.weightTables.Get(), set.weightTableCount, sizeof(uint32_t)) ||
      !HoldsArray(data, set.weightIdMap.Get(), set.weightIdCount, sizeof(uint16_t))) {
    return AnimSetCheck::kListOutside;
  }
  for (uint32_t t = 0; t < set.weightTableCount; ++t) {
    // A null table pointer passes, so a slot inside the count can still hold no table.
    if (!WeightTableEnds(data, set.weightTables.Get()[t].Get())) return AnimSetCheck::kWeightTableOutside;
  }
  for (uint32_t i = 0; i < set.weightIdCount; ++i) {
    const uint16_t slot = set.weightIdMap.Get()[i];
    if (slot != kNoWeightTableSlot && slot >= set.weightTableCount) return AnimSetCheck::kWeightSlotBad;
  }
  return AnimSetCheck::kGood;
}

// The code opens with a block of entry words, indexed up to kAnimProgramStop, that hold positions
// in the same code. The length test comes first so that this block can be read; a position must
// then land past the block and before the end of the code.
bool ProgramFits(const AnimDataExtent& data, const AnimProgramRecord* record) {
  if (record == nullptr || !data.Holds(record, sizeof(AnimProgramRecord))) return false;
  const uint32_t* code = record->code.Get();
  if (record->codeWords <= kAnimProgramStop || !HoldsArray(data, code, record->codeWords, sizeof(uint32_t))) {
    return false;
  }
  for (uint32_t entry = kAnimProgramStart; entry <= kAnimProgramStop; ++entry) {
    if (code[entry] <= kAnimProgramStop || code[entry] >= record->codeWords) return false;
  }
  return true;
}

AnimSetCheck CheckPrograms(const AnimSetData& set, const AnimDataExtent& data) {
  const auto* entries = reinterpret_cast<const AnimProgramEntry*>(set.programs.Get());
  if (!HoldsArray(data, entries, set.programCount, sizeof(AnimProgramEntry))) return AnimSetCheck::kListOutside;
  for (uint32_t p = 0; p < set.programCount; ++p) {
    // Unlike a null event list or weight table, a null program fails the set.
    if (!ProgramFits(data, entries[p].program.Get())) return AnimSetCheck::kProgramBad;
  }
  return AnimSetCheck::kGood;
}

}  // namespace

const char* AnimSetCheckName(AnimSetCheck check) {
  switch (check) {
    case AnimSetCheck::kGood: return "good";
    case AnimSetCheck::kSetOutside: return "the set lies outside its data";
    case AnimSetCheck::kListOutside: return "a table lies outside the data";
    case AnimSetCheck::kRequestListOutside: return "a request's animation list lies outside the data";
    case AnimSetCheck::kEventOwnerBad: return "an animation names no event owner record";
    case AnimSetCheck::kEventListOutside: return "an event list runs past the data";
    case AnimSetCheck::kWeightTableOutside: return "a bone weight table runs past the data";
    case AnimSetCheck::kWeightSlotBad: return "a weight table id maps past the tables";
    case AnimSetCheck::kProgramBad: return "a program or its code lies outside the data";
  }
  return "unknown";
}

AnimSetCheck CheckAnimSet(const AnimSetData* set, const AnimDataExtent& data) {
  if (!data.Holds(set, sizeof(AnimSetData))) return AnimSetCheck::kSetOutside;
  AnimSetCheck check = CheckRequests(*set, data);
  if (check == AnimSetCheck::kGood) check = CheckEvents(*set, data);
  if (check == AnimSetCheck::kGood) check = CheckWeightTables(*set, data);
  if (check == AnimSetCheck::kGood) check = CheckPrograms(*set, data);
  return check;
}

bool AcceptAnimSet(const AnimSetData* set, const AnimDataExtent& data, const char* owner) {
  const AnimSetCheck check = CheckAnimSet(set, data);
  if (check == AnimSetCheck::kGood) return true;
  Log("Animation set of %s refused: %s", owner, AnimSetCheckName(check));
  return false;
}

}  // namespace zyn
