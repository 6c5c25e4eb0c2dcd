// The load-time checks of the Blend and Fragment parameter records: a Blend type outside the
// table, a bypass fallback outside the pose inputs, or any array reaching past the object
// data rejects the graph.

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/nodes/poses/AnimBlendNode.h"
#include "engine/anim/nodes/values/AnimBlendTypes.h"
#include "engine/anim/nodes/poses/AnimFragmentNode.h"
#include "engine/anim/nodes/poses/AnimOverlayPoseNode.h"
#include "engine/core/memory/MemorySystem.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"

namespace test {
namespace {

/// A Blend record with its per-input bytes and condition ids, in the low game heap (its
/// pointer words are 32-bit).
struct BlendRecords {
  // The member order matters: the record comes first, so a pointer to it is also the start of the
  // extent, and the per-input bytes follow it directly. The condition ids come last, so cutting
  // the extent inside them leaves the record and the per-input bytes whole.
  zyn::BlendData blend;
  uint8_t neverDominant[zyn::kMaxBlendPoses];
  int8_t conditions[4];
};

struct FragmentRecords {
  zyn::FragmentData fragment;
  uint32_t loopEvents[2];
  uint32_t endEvents[1];
};

// Owns one heap block holding a Records. The destructor frees that block, so copying is deleted:
// two owners would free it twice. Free is called without running a destructor on Records, which
// suits plain data only.
template <class Records>
class HeapRecords {
 public:
  // The braces value-initialise the block, so plain fields that a case does not set start at zero
  // instead of holding leftover heap bytes.
  HeapRecords() : records(new (zyn::GameHeap().Alloc(sizeof(Records), zyn::kMemMisc)) Records{}) {}
  ~HeapRecords() { zyn::GameHeap().Free(records); }
  HeapRecords(const HeapRecords&) = delete;
  HeapRecords& operator=(const HeapRecords&) = delete;
  /// The object data: from the records to `bytes` further on.
  zyn::AnimDataExtent Extent(size_t bytes = sizeof(Records)) const {
    // The second value is one past the last byte that belongs to the data. An extent of 97
    // therefore just holds a 97-byte record, and one of 96 does not.
    const auto begin = reinterpret_cast<uintptr_t>(records);
    return {begin, begin + bytes};
  }
  Records* records;
};

// Yields null for a type registered without a check, so a caller that isn't sure of the type has
// to test the result before calling it.
zyn::AnimNodeParameterCheck CheckOf(const char* typeName) {
  return zyn::AnimNodeRegistry::Get().FindParameterCheck(zyn::AnimNodeRegistry::KeyOf(typeName));
}

TEST(AnimNodeParameterCheck, ABlendNeedsAKnownTypeAFallbackAmongItsPosesAndItsArraysInsideTheData) {
  const zyn::AnimNodeParameterCheck check = CheckOf(zyn::AnimBlendNode::kTypeName);
  ASSERT_NE(check, nullptr);
  const auto poses = static_cast<int8_t>(zyn::GetBlendType(0).poseCount);
  // The row with recordOnly + 1 leaves room for a single per-input byte. It can only be rejected
  // for that reason if type 0 has two poses or more.
  ASSERT_GE(poses, 2);
  struct Case {
    const char* what;
    int32_t type;
    uint8_t bypass;
    int8_t fallback;
    uint8_t conditionCount;
    size_t extent;  // 0: the whole records
    bool accepted;
  };
  // Extents are built from this size: one byte more cuts the per-input bytes, four bytes fewer
  // cuts the record itself.
  const size_t recordOnly = sizeof(zyn::BlendData);
  const Case cases[] = {
      {"sound, bypassed to its last pose", 0, 1, static_cast<int8_t>(poses - 1), 4, 0, true},
      {"no bypass: the fallback is unused", 0, 0, -1, 0, 0, true},
      {"type 23", 23, 0, 0, 0, 0, false},
      {"type -1", -1, 0, 0, 0, 0, false},
      {"fallback past the poses", 0, 1, poses, 0, 0, false},
      {"fallback -1 while bypassed", 0, 1, -1, 0, 0, false},
      {"per-input bytes past the data", 0, 0, 0, 0, recordOnly + 1, false},
      {"record cut short", 0, 0, 0, 0, recordOnly - 4, false},
      {"condition ids past the data", 0, 1, 0, 4, offsetof(BlendRecords, conditions) + 3, false},
  };
  for (const Case& c : cases) {
    HeapRecords<BlendRecords> heap;
    zyn::BlendData& blend = heap.records->blend;
    blend.type = c.type;
    blend.bypass = c.bypass;
    blend.fallback = c.fallback;
    blend.conditionCount = c.conditionCount;
    // Set in every row, even where the count is 0, so the condition ids matter only through
    // conditionCount, bypass and the extent. With four ids and an extent ending three bytes into
    // them, the last id lies outside.
    blend.conditions = heap.records->conditions;
    // The check answers null for an accepted record and a reason text otherwise, which is why
    // acceptance is compared with null and the text goes into the failure message.
    const char* why = check(&blend, heap.Extent(c.extent != 0 ? c.extent : sizeof(BlendRecords)));
    EXPECT_EQ(why == nullptr, c.accepted) << c.what << ": " << (why != nullptr ? why : "accepted");
  }
}

TEST(AnimNodeParameterCheck, AFragmentsEventIdsLieInsideTheData) {
  const zyn::AnimNodeParameterCheck check = CheckOf(zyn::AnimFragmentNode::kTypeName);
  ASSERT_NE(check, nullptr);
  struct Case {
    const char* what;
    uint32_t loopCount;
    uint32_t endCount;
    size_t extent;
    bool accepted;
  };
  // Four loop ids need 16 bytes where the two arrays together have 12. The huge count guards
  // against wrap-around: 0xFFFFFFFF x 4 is 0xFFFFFFFC in 32 bits, so an array end worked out that
  // way would land four bytes before the array and seem to fit.
  const Case cases[] = {
      {"sound", 2, 1, sizeof(FragmentRecords), true},
      {"no events, no arrays needed", 0, 0, sizeof(zyn::FragmentData), true},
      {"loop ids past the data", 4, 1, sizeof(FragmentRecords), false},
      {"a huge end count", 0, 0xFFFFFFFFu, sizeof(FragmentRecords), false},
      {"end ids cut short", 2, 1, sizeof(FragmentRecords) - 1, false},
      {"record cut short", 0, 0, sizeof(zyn::FragmentData) - 1, false},
  };
  for (const Case& c : cases) {
    HeapRecords<FragmentRecords> heap;
    zyn::FragmentData& fragment = heap.records->fragment;
    // The pointers are set for the row without events too. There the extent stops where loopEvents
    // begins, and the record still passes because both counts are 0.
    fragment.loopEvents = heap.records->loopEvents;
    fragment.endEvents = heap.records->endEvents;
    fragment.loopEventCount = c.loopCount;
    fragment.endEventCount = c.endCount;
    const char* why = check(&fragment, heap.Extent(c.extent));
    EXPECT_EQ(why == nullptr, c.accepted) << c.what << ": " << (why != nullptr ? why : "accepted");
  }
}

TEST(AnimNodeParameterCheck, TheGraphCheckRejectsAGraphWithABadBlendRecord) {
  constexpr uint16_t kPoseName = 141;
  const auto blendNode = [](int32_t type) {
    zyn::BlendData blend{};
    blend.type = type;
    blend.speed = 1.0f;
    packer::AnimNodeSource node;
    node.name = "mix";
    node.typeName = zyn::AnimBlendNode::kTypeName;
    // The parameters hold the record plus room for the largest number of per-input bytes,
    // zero-filled by resize. Without that room type 0 would be rejected for its missing bytes, and
    // the sound graph would fail as well.
    node.parameters.resize(sizeof(blend) + zyn::kMaxBlendPoses);
    std::memcpy(node.parameters.data(), &blend, sizeof(blend));
    return node;
  };
  {
    GraphObject object({OneStateGraph(blendNode(0), kPoseName)});
    EXPECT_EQ(object.set.CheckGraphs(), 0u);
  }
  {
    GraphObject object({OneStateGraph(blendNode(30), kPoseName)});
    EXPECT_EQ(object.set.CheckGraphs(), 1u);
  }
}

}  // namespace
}  // namespace test

namespace test {
namespace {

TEST(AnimNodeParameterCheck, AValueNodesRecordMustLieWhollyInsideTheData) {
  struct Case {
    const char* type;
    size_t bytes;  // what the node reads
  } cases[] = {{"ScalarGenerator", 97}, {"ScalarCurve", 416}, {"ScalarCombine", 16},
               {"ScalarToVector", 12},  {"VectorHeading", 4},  {"Wind", 1}};
  struct Records {
    uint8_t bytes[416];
  };
  for (const Case& c : cases) {
    const zyn::AnimNodeParameterCheck check = CheckOf(c.type);
    ASSERT_NE(check, nullptr) << c.type;
    HeapRecords<Records> heap;
    EXPECT_EQ(check(heap.records, heap.Extent(c.bytes)), nullptr) << c.type;
    EXPECT_NE(check(heap.records, heap.Extent(c.bytes - 1)), nullptr) << c.type << " cut short";
  }
  for (const char* unchecked : {"ScalarSwitch", "VectorMagnitude", "VectorSubtract", "VectorToScalar"})
    EXPECT_EQ(CheckOf(unchecked), nullptr) << unchecked << " reads no record";
}

TEST(AnimNodeParameterCheck, BoneNodeRecordsLieInsideTheDataAndABoneTransformNamesOneOfThreeSpaces) {
  struct Records {
    uint8_t bytes[20];
  };
  for (const char* type : {"ApplyRotation", "ApplyTranslation"}) {
    HeapRecords<Records> heap;
    EXPECT_EQ(CheckOf(type)(heap.records, heap.Extent(20)), nullptr) << type;
    EXPECT_NE(CheckOf(type)(heap.records, heap.Extent(19)), nullptr) << type;
  }
  // 2 is the last accepted space and 3 the first refused. 0xFFFFFFFF is -1 when read as signed, so
  // a signed comparison with 2 alone would let it through.
  const uint32_t spaces[] = {0, 1, 2, 3, 0xFFFFFFFFu};
  for (uint32_t space : spaces) {
    HeapRecords<Records> heap;
    // The space is the second 32-bit word of the record, so the 8-byte extent used below ends
    // right after it.
    memcpy(heap.records->bytes + 4, &space, 4);
    const bool accepted = CheckOf("bonetransform")(heap.records, heap.Extent(8)) == nullptr;
    EXPECT_EQ(accepted, space <= 2) << "space " << space;
  }
}

TEST(AnimNodeParameterCheck, AnOverlayPoseNeedsACombineModeAndItsConditionIdsInsideTheData) {
  struct OverlayRecords {
    zyn::OverlayPoseData overlay;
    int8_t conditions[4];
  };
  struct Case {
    const char* what;
    uint32_t mode;
    uint8_t bypass, count;
    size_t extent;  // 0: the whole records
    bool accepted;
  } cases[] = {
      {"sound", 3, 1, 4, 0, true},
      {"mode 4", 4, 0, 0, 0, false},
      {"ids past the data", 0, 1, 4, sizeof(zyn::OverlayPoseData) + 3, false},
      {"ids never read without the bypass", 0, 0, 4, sizeof(zyn::OverlayPoseData), true},
      {"record cut short", 0, 0, 0, sizeof(zyn::OverlayPoseData) - 1, false},
  };
  // Mode 3 is the last accepted and 4 the first refused. Four ids with room for three fail while
  // the bypass is on, but with the bypass off the same count passes even though no id lies inside
  // the extent.
  for (const Case& c : cases) {
    HeapRecords<OverlayRecords> heap;
    heap.records->overlay.blendMode = c.mode;
    heap.records->overlay.bypass = c.bypass;
    heap.records->overlay.bypassCount = c.count;
    heap.records->overlay.conditions = heap.records->conditions;
    const bool accepted =
        zyn::CheckOverlayPoseData(heap.records, heap.Extent(c.extent != 0 ? c.extent : sizeof(OverlayRecords))) == nullptr;
    EXPECT_EQ(accepted, c.accepted) << c.what;
  }
}

}  // namespace
}  // namespace test
