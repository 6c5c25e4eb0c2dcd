/*
 * Resolves the graph words of one object type to state graph records and hands out shared graphs
 * built from them. The constructor validates the two source records first, since every later word
 * read picks its record by which pointer is still set, and then takes the tables that fit the
 * extent. A request goes from graph id to slot to a cached graph, which is built if the slot is
 * empty; a graph's last release comes back through Forget and empties the slot. Several tables are
 * kept as pointers into the object data, so that data must outlive the set.
 */
#include "engine/anim/graph/AnimGraphSet.h"

#include <cstring>
#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphCheck.h"
#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {
// 276 + 4 = 280 bytes, which covers every object data offset read here, the last being slot 2.
constexpr uint32_t kObjectGraphWordsEnd = AnimGraphSet::kObjectSlot2 + 4;
constexpr size_t kWordAlignment = 4;

/// `bytes` at `pointer` lie inside the source's extent, aligned to a word.
bool InExtent(const AnimGraphSource& source, const void* pointer, size_t bytes) {
  const auto address = reinterpret_cast<uintptr_t>(pointer);
  const auto begin = reinterpret_cast<uintptr_t>(source.extentBegin);
  const auto end = reinterpret_cast<uintptr_t>(source.extentEnd);
  return pointer != nullptr && address >= begin && address <= end && end - address >= bytes &&
         address % kWordAlignment == 0;
}

// Copying with memcpy reads the word from raw bytes without breaking the aliasing rules.
uint32_t ReadWord(const uint8_t* record, uint32_t offset) {
  uint32_t word;
  memcpy(&word, record + offset, sizeof(word));
  return word;
}
}  // namespace

AnimGraphSet::AnimGraphSet(const AnimGraphSource& source) : source_(source) {
  if (!InExtent(source_, source_.objectData, kObjectGraphWordsEnd)) source_.objectData = nullptr;
  if (!InExtent(source_, source_.overrideRecord, kOverrideRecordBytes)) source_.overrideRecord = nullptr;
  // Word chooses between the records by null pointer, so both checks above must come first.
  hostedCount_ = Word(kObjectHostedCount, kOverrideHostedCount);
  const uint32_t hostedList = Word(kObjectHostedList, kOverrideHostedList);
  if (!InExtent(source_, Ptr32<const void>::FromWord(hostedList).Get(), sizeof(uint32_t) * uint64_t{hostedCount_})) {
    // hostedCount_ is the bound for later hosted indices, so clearing it makes a bad list look
    // like no hosted graphs at all.
    hostedCount_ = 0;
  }
  // Use works with the addresses of these elements, so the array gets its full size here and is
  // not resized afterwards.
  hosted_.Resize(hostedCount_, nullptr);
  TakeBoneRanges();
  if (source_.overrideRecord != nullptr) {
    const uint32_t count = ReadWord(source_.overrideRecord, kOverrideBlendCount);
    const auto* blocks =
        Ptr32<const AnimBlendSettings>::FromWord(ReadWord(source_.overrideRecord, kOverrideBlendList)).Get();
    if (count != 0 && InExtent(source_, blocks, sizeof(AnimBlendSettings) * uint64_t{count})) {
      for (uint32_t k = 0; k < count; ++k) {
        const AnimBlendSettings& b = blocks[k];
        // Blocks are added in order and none is skipped, so a position in blendParams_ equals the
        // block index that hosted-start entries name.
        blendParams_.PushBack({b.freeze, b.startPose, b.startTime, b.duration, b.curve, b.rootMotionMode});
      }
    }
    // Tables that do not lie inside the object data are left out as if absent.
    const uint32_t starts = ReadWord(source_.overrideRecord, kOverrideHostedStartCount);
    const auto* entries =
        Ptr32<const AnimHostedStartEntry>::FromWord(ReadWord(source_.overrideRecord, kOverrideHostedStartList)).Get();
    if (starts != 0 && InExtent(source_, entries, sizeof(AnimHostedStartEntry) * uint64_t{starts})) {
      hostedStarts_ = entries;
      hostedStartCount_ = starts;
    }
    const auto* overrides =
        Ptr32<const AnimSourceOverrideData>::FromWord(ReadWord(source_.overrideRecord, kOverrideSourceList)).Get();
    // Only the first record is used, so room for one is checked whatever the count says.
    if (ReadWord(source_.overrideRecord, kOverrideSourceCount) != 0 &&
        InExtent(source_, overrides, sizeof(AnimSourceOverrideData))) {
      sourceOverride_ = overrides;
    }
  }
}

void AnimGraphSet::TakeBoneRanges() {
  if (source_.objectData == nullptr) return;
  // Range lists come from the object data even when an override record exists, unlike the words
  // read through Word.
  const uint32_t count = ReadWord(source_.objectData, kObjectRangeListCount);
  const auto* lists = Ptr32<const uint32_t>::FromWord(ReadWord(source_.objectData, kObjectRangeLists)).Get();
  if (count == 0 || !InExtent(source_, lists, sizeof(uint32_t) * uint64_t{count})) return;
  boneRanges_.Resize(count, nullptr);
  for (uint32_t n = 0; n < count; ++n) {
    const auto* list = Ptr32<const BoneWeightRange>::FromWord(lists[n]).Get();
    // The list is kept only when its end entry lies inside the data.
    for (const BoneWeightRange* entry = list; InExtent(source_, entry, sizeof(BoneWeightRange)); ++entry) {
      if (entry->first == kBoneRangeEnd) {
        boneRanges_[n] = list;
        break;
      }
    }
    if (boneRanges_[n] == nullptr) Log("AnimStateGraph: %s bone range list %u does not end inside its data; unused",
                                       source_.objectName != nullptr ? source_.objectName : "?", n);
  }
}

const BoneWeightRange* AnimGraphSet::BoneRanges(uint8_t number) const {
  return number < boneRanges_.Count() ? boneRanges_[number] : nullptr;
}

const AnimBlendParams* AnimGraphSet::BlendParamsAt(uint8_t index) const {
  // 255 is tested apart from the count because a list of 256 or more blocks would otherwise give
  // it a real entry.
  if (index == AnimHostedStartEntry::kNoBlend || index >= blendParams_.Count()) return nullptr;
  return &blendParams_[index];
}

const AnimHostedStartEntry* AnimGraphSet::FindHostedStart(const Instance* instance, int32_t key) const {
  if (instance == nullptr || hostedCount_ < 1) return nullptr;
  // The first match wins, so the order of entries matters. The entry's hostedIndex is not checked
  // here; GetHostedGraph does that when it is used.
  for (uint32_t i = 0; i < hostedStartCount_; ++i) {
    const AnimHostedStartEntry& entry = hostedStarts_[i];
    if (entry.key == key && instance->MatchesObjectID(entry.objectId, entry.scriptTypeId, entry.checkType != 0)) {
      return &entry;
    }
  }
  return nullptr;
}

AnimGraphSet::~AnimGraphSet() = default;

uint32_t AnimGraphSet::Word(uint32_t objectOffset, uint32_t overrideOffset) const {
  // The choice is made per record, not per word: a zero in the override record stays zero and the
  // object data is not consulted.
  if (source_.overrideRecord != nullptr) return ReadWord(source_.overrideRecord, overrideOffset);
  if (source_.objectData != nullptr) return ReadWord(source_.objectData, objectOffset);
  return 0;
}

int32_t AnimGraphSet::SlotOf(uint8_t graphId) const {
  // An empty slot falls through to the next lower one: id 2 with slot 2 empty and slot 1 filled
  // gives 1, and with both empty gives 0 if the regular count is not zero. Ids above 2 act like 2.
  if (graphId >= 2 && Word(kObjectSlot2, kOverrideSlot2) != 0) return 2;
  if (graphId >= 1 && Word(kObjectSlot1, kOverrideSlot1) != 0) return 1;
  if (Word(kObjectRegularCount, kOverrideRegularCount) != 0) return 0;
  return -1;
}

const AnimStateGraphData* AnimGraphSet::Dereference(uint32_t referenceWord) const {
  const auto* reference = Ptr32<const Ptr32<const AnimStateGraphData>>::FromWord(referenceWord).Get();
  // This covers just the word that holds the record's address. The record itself may still lie
  // outside the extent until CheckAnimGraphData has passed it.
  if (!InExtent(source_, reference, sizeof(uint32_t))) return nullptr;
  return reference->Get();
}

const AnimStateGraphData* AnimGraphSet::DataOf(int32_t index, bool hosted) const {
  if (index < 0) return nullptr;
  uint32_t listWord = 0;
  if (hosted) {
    if (static_cast<uint32_t>(index) >= hostedCount_) return nullptr;
    listWord = Word(kObjectHostedList, kOverrideHostedList);
  } else if (index == 2) {
    return Dereference(Word(kObjectSlot2, kOverrideSlot2));
  } else if (index == 1) {
    return Dereference(Word(kObjectSlot1, kOverrideSlot1));
  } else {
    if (Word(kObjectRegularCount, kOverrideRegularCount) == 0) return nullptr;
    listWord = Word(kObjectRegularList, kOverrideRegularList);
    // Slot 0 reads the first entry of the regular list; further entries are not used, whatever the
    // count.
    index = 0;
  }
  const auto* list = Ptr32<const uint32_t>::FromWord(listWord).Get();
  // The list must reach through the wanted entry: index 2 needs 3 words, 12 bytes.
  if (!InExtent(source_, list, sizeof(uint32_t) * (static_cast<uint64_t>(index) + 1))) return nullptr;
  return Dereference(list[index]);
}

AnimGraph* AnimGraphSet::Use(AnimGraph** slot, int32_t index, bool hosted) {
  if (*slot != nullptr) {
    (*slot)->AddUse();
    return *slot;
  }
  void* memory = GameHeap().Alloc(sizeof(AnimGraph), kMemMisc);
  if (memory == nullptr) return nullptr;
  *slot = new (memory) AnimGraph(this, index, hosted);
  // There is no AddUse on this path, so a newly built graph must start out with its first use
  // counted.
  return *slot;
}

AnimGraph* AnimGraphSet::GetGraph(uint8_t graphId) {
  const int32_t slot = SlotOf(graphId);
  if (slot < 0) return nullptr;
  // The resolved slot is passed on, not the id, so ids that fall back to the same slot share one
  // graph.
  return Use(&regular_[slot], slot, false);
}

AnimGraph* AnimGraphSet::GetHostedGraph(uint32_t index) {
  if (index >= hostedCount_) return nullptr;
  return Use(&hosted_[index], static_cast<int32_t>(index), true);
}

uint32_t AnimGraphSet::CheckGraphs() const {
  const char* name = source_.objectName != nullptr ? source_.objectName : "?";
  uint32_t checked = 0;
  uint32_t rejected = 0;
  auto check = [&](const AnimStateGraphData* data) {
    // An empty slot or unreadable reference is not counted as checked or rejected.
    if (data == nullptr) return;
    ++checked;
    const char* reason = nullptr;
    if (!CheckAnimGraphData(data, source_.extentBegin, source_.extentEnd, &reason)) {
      ++rejected;
      Log("AnimStateGraph: graph data %p of %s rejected: %s", static_cast<const void*>(data), name, reason);
    }
  };
  for (int32_t slot = 0; slot < static_cast<int32_t>(kRegularSlots); ++slot) check(DataOf(slot, false));
  for (uint32_t hosted = 0; hosted < hostedCount_; ++hosted) check(DataOf(static_cast<int32_t>(hosted), true));
  Log("AnimStateGraph: %s has %u graph(s), %u rejected", name, checked, rejected);
  return rejected;
}

void AnimGraphSet::Forget(const AnimGraph* graph) {
  // Index is the slot the graph was built for, so it leads straight back to the pointer that Use
  // filled.
  AnimGraph** slot = graph->IsHosted() ? &hosted_[static_cast<uint32_t>(graph->Index())] : &regular_[graph->Index()];
  // Clearing the slot makes the next request build a new graph instead of returning a dead one;
  // the comparison protects a different graph that may hold the slot.
  if (*slot == graph) *slot = nullptr;
}

}  // namespace zyn
