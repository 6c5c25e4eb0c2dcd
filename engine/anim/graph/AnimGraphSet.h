#pragma once
// The animation graphs of one object type: up to three regular graphs (slots 0, 1, 2) and
// the hosted graphs, each built on first request from the object data (or from the
// override record "AnimatedComponent" when the type has one) and shared by its instances.
//
//   zyn::AnimGraphSet set({objectData, overrideRecord, begin, end, "soldier"});
//   zyn::AnimGraph* graph = set.GetGraph(0);     // null when the type has no graph for it
//   ...  graph->Release();

#include <cstddef>
#include <cstdint>

#include "engine/anim/graph/states/AnimStateTransition.h"
#include "engine/core/containers/Array.h"

namespace zyn {

class AnimGraph;
class Instance;
struct BoneWeightRange;
struct AnimSourceOverrideData;
struct AnimStateGraphData;

/// An override record's answer to "which hosted graph starts for this request key on this
/// object": the object test (object id, script type when checked), the hosted index and the
/// blend parameters to start and end it with (255: the default).
struct AnimHostedStartEntry {
  static constexpr uint8_t kNoBlend = 255;
  uint16_t objectId;
  int16_t key;
  uint8_t hostedIndex;
  uint8_t reserved5[3];
  uint8_t checkType;
  uint8_t reserved9[3];
  uint8_t startBlend;
  uint8_t reserved13[3];
  uint8_t endBlend;
  uint8_t reserved17[3];
  uint32_t scriptTypeId;
};
static_assert(sizeof(AnimHostedStartEntry) == 24);
static_assert(offsetof(AnimHostedStartEntry, checkType) == 8 && offsetof(AnimHostedStartEntry, startBlend) == 12);
static_assert(offsetof(AnimHostedStartEntry, endBlend) == 16 && offsetof(AnimHostedStartEntry, scriptTypeId) == 20);

/// Where an object type's graph data lies.
struct AnimGraphSource {
  const uint8_t* objectData;      // the type's loaded object data
  const uint8_t* overrideRecord;  // the component-data record "AnimatedComponent", or null
  const void* extentBegin;        // the object data's extent: every record must lie inside
  const void* extentEnd;
  const char* objectName;  // for the log
};

class AnimGraphSet {
 public:
  /// Regular graph slots.
  static constexpr uint32_t kRegularSlots = 3;
  // Offsets of the graph words in the object data and in the override record.
  static constexpr uint32_t kObjectRegularCount = 80;
  static constexpr uint32_t kObjectRegularList = 84;
  static constexpr uint32_t kObjectHostedCount = 88;
  static constexpr uint32_t kObjectHostedList = 92;
  static constexpr uint32_t kObjectRangeListCount = 108;
  static constexpr uint32_t kObjectRangeLists = 112;
  static constexpr uint32_t kObjectSlot1 = 272;
  static constexpr uint32_t kObjectSlot2 = 276;
  static constexpr uint32_t kOverrideRegularCount = 4;
  static constexpr uint32_t kOverrideRegularList = 8;
  static constexpr uint32_t kOverrideHostedCount = 12;
  static constexpr uint32_t kOverrideHostedList = 16;
  static constexpr uint32_t kOverrideBlendCount = 20;
  static constexpr uint32_t kOverrideBlendList = 24;
  static constexpr uint32_t kOverrideHostedStartList = 48;
  static constexpr uint32_t kOverrideHostedStartCount = 52;
  static constexpr uint32_t kOverrideSourceList = 56;
  static constexpr uint32_t kOverrideSourceCount = 60;
  static constexpr uint32_t kOverrideSlot1 = 84;
  static constexpr uint32_t kOverrideSlot2 = 88;
  /// Bytes of an override record the set reads.
  static constexpr uint32_t kOverrideRecordBytes = 92;

  explicit AnimGraphSet(const AnimGraphSource& source);
  /// Graphs still in use keep a pointer to the set: release them first.
  ~AnimGraphSet();
  AnimGraphSet(const AnimGraphSet&) = delete;
  AnimGraphSet& operator=(const AnimGraphSet&) = delete;

  /// The regular graph of a graph id (0, 1 or 2), one use more; null when there is none.
  AnimGraph* GetGraph(uint8_t graphId);
  /// The hosted graph of an index, one use more; null past the hosted count.
  AnimGraph* GetHostedGraph(uint32_t index);
  /// The slot a graph id uses, or -1 for none.
  int32_t SlotOf(uint8_t graphId) const;
  /// The state graph record of a regular slot or hosted index, or null.
  const AnimStateGraphData* DataOf(int32_t index, bool hosted) const;
  /// The load-time check of every graph the object data names (slot 0, 1, 2 and each hosted
  /// graph): each failing one is logged with its reason, then one line sums up. Answers how
  /// many were rejected.
  uint32_t CheckGraphs() const;
  /// Called by a graph's last release.
  void Forget(const AnimGraph* graph);

  const AnimGraphSource& Source() const { return source_; }
  uint32_t HostedCount() const { return hostedCount_; }
  /// Blend parameters made from the override record's blend settings blocks.
  const Array<AnimBlendParams>& BlendParams() const { return blendParams_; }
  /// The blend parameters at `index` of that list, or null (255 or past the list).
  const AnimBlendParams* BlendParamsAt(uint8_t index) const;
  /// The first hosted-start entry for `key` whose object test `instance` passes; null without
  /// an instance, without hosted graphs or without a match.
  const AnimHostedStartEntry* FindHostedStart(const Instance* instance, int32_t key) const;
  /// The object data's bone-weight range list `number`, or null (none, or a list that does not
  /// end inside the object data).
  const BoneWeightRange* BoneRanges(uint8_t number) const;
  /// The override record's first source-override record, or null.
  const AnimSourceOverrideData* SourceOverride() const { return sourceOverride_; }

 private:
  /// The word at `offset` of the override record when present, else of the object data.
  uint32_t Word(uint32_t objectOffset, uint32_t overrideOffset) const;
  const AnimStateGraphData* Dereference(uint32_t referenceWord) const;
  AnimGraph* Use(AnimGraph** slot, int32_t index, bool hosted);
  void TakeBoneRanges();

  AnimGraphSource source_;
  AnimGraph* regular_[kRegularSlots] = {};
  Array<AnimGraph*> hosted_;
  uint32_t hostedCount_ = 0;
  Array<AnimBlendParams> blendParams_;
  const AnimHostedStartEntry* hostedStarts_ = nullptr;
  uint32_t hostedStartCount_ = 0;
  const AnimSourceOverrideData* sourceOverride_ = nullptr;
  Array<const BoneWeightRange*> boneRanges_;  // null: a list that does not end inside the data
};

}  // namespace zyn
