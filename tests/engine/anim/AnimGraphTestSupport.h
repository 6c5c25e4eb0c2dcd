#pragma once
// Graph fixtures: graph data written by the packer's graph writer and placed in low memory
// (pointer words are 32-bit), the test node types, and a fake animated component.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/clips/AnimFacePlayer.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/AnimGraphSet.h"
#include "engine/anim/graph/AnimPipelineNode.h"
#include "engine/anim/graph/states/AnimTransitionTimeStack.h"
#include "engine/anim/graph/pose/Skeleton.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/variables/VariableTable.h"
#include "tools/packer/anim/AnimGraphWriter.h"

namespace test {

/// Registered test node types: a node adding a constant pose (parameter: one float), and
/// a recording node (parameters: input count, output count) that logs every call.
inline constexpr const char* kConstantPoseType = "TestConstantPose";
inline constexpr const char* kRecorderType = "TestRecorder";
/// A recording node with a clock and a length (parameter: the length in graph units).
inline constexpr const char* kClockType = "TestClock";

/// Calls seen by recording nodes, as "name:Operation".
std::vector<std::string>& RecordedCalls();

/// A recording node: forwards like a pipeline node and logs each call with its name.
class RecorderNode : public zyn::AnimPipelineNode {
 public:
  RecorderNode(zyn::AnimGraph* graph, const char* name, uint32_t outputs, uint32_t inputs);
  void Activate(zyn::AnimInstanceContext* ctx) override;
  void Deactivate(zyn::AnimInstanceContext* ctx) override;
  void Advance(zyn::AnimInstanceContext* ctx, const zyn::AnimAdvanceRecord& record) override;
  void Evaluate(zyn::AnimInstanceContext* ctx, const zyn::AnimEvaluateRecord& record) override;
  const void* StateSettings() const { return GetStateLink(); }
  const char* Name() const { return name_; }

 private:
  const char* name_;
};

/// Graph data placed in low memory, as loaded object data is.
class PlacedGraphData {
 public:
  explicit PlacedGraphData(const packer::ByteLayout& layout) : size_(layout.bytes.size()) {
    base_ = static_cast<uint8_t*>(zyn::GameHeap().Alloc(size_ + 16, zyn::kMemMisc));
    packer::RelocateRecord(layout, base_);
  }
  ~PlacedGraphData() { zyn::GameHeap().Free(base_); }
  PlacedGraphData(const PlacedGraphData&) = delete;
  PlacedGraphData& operator=(const PlacedGraphData&) = delete;

  uint8_t* At(uint32_t offset) const { return base_ + offset; }
  const void* Begin() const { return base_; }
  const void* End() const { return base_ + size_; }
  /// A graph source over the whole record, with the object data at `object`.
  zyn::AnimGraphSource Source(uint32_t object, const uint8_t* overrideRecord = nullptr) const {
    return {At(object), overrideRecord, Begin(), End(), "test object"};
  }

 private:
  uint8_t* base_;
  size_t size_;
};

/// An object with regular graphs only, placed; graph id 0 builds the first.
struct GraphObject {
  explicit GraphObject(const std::vector<packer::AnimStateGraphSource>& regular,
                       const packer::AnimStateGraphSource* slot1 = nullptr,
                       const packer::AnimStateGraphSource* slot2 = nullptr)
      : data(Layout(regular, slot1, slot2)), set(data.Source(0)) {}
  static packer::ByteLayout Layout(const std::vector<packer::AnimStateGraphSource>& regular,
                                   const packer::AnimStateGraphSource* slot1,
                                   const packer::AnimStateGraphSource* slot2) {
    packer::ByteLayout out;
    const uint32_t object = out.Append(packer::kAnimObjectGraphWordsEnd);
    packer::WriteAnimGraphLists(out, object, regular, {}, slot1, slot2);
    return out;
  }
  PlacedGraphData data;
  zyn::AnimGraphSet set;
};

/// Writes an override record ("AnimatedComponent") holding the regular and hosted graphs at its
/// own offsets (its other words zero) and answers its offset.
uint32_t WriteOverrideRecord(packer::ByteLayout& out, const std::vector<packer::AnimStateGraphSource>& regular,
                             const std::vector<packer::AnimStateGraphSource>& hosted);

/// A recorder node record with its counts.
packer::AnimNodeSource RecorderRecord(const std::string& name, uint8_t outputs, uint8_t inputs);
/// A clock node record: a recorder logging "name:Start@time", playing `length` graph units.
packer::AnimNodeSource ClockRecord(const std::string& name, float length);
/// A constant-pose node record adding `value` into every float of every bone.
packer::AnimNodeSource ConstantPoseRecord(const std::string& name, float value);
/// A float output declaration named by a symbol id.
packer::AnimValueDeclSource FloatDecl(uint16_t pinName, float value, uint16_t boundName = 0);
/// A one-state graph: a group whose output 0 is the given node's output 0.
packer::AnimStateGraphSource OneStateGraph(const packer::AnimNodeSource& node, uint16_t outputName);

/// Instance-scope variables of one instance (slot 9, id 4), in a table of their own.
class OwnedVariables final : public zyn::VariableOwners {
 public:
  void OwnerWordsOf(const zyn::Instance&, uint32_t words[2]) const override {
    words[0] = 9;
    words[1] = 4;
  }
  zyn::VariableTable* FindTable(const uint32_t words[2], bool) const override {
    return words[0] == 9 && words[1] == 4 ? &table : nullptr;
  }
  mutable zyn::VariableTable table;
};

/// A fake animated component: named values from a table, a scripted source override,
/// a skeleton, scripted answers for the instance questions of the conditions, and the
/// notifications, requests, hook questions and reports it got.
class FakeComponent final : public zyn::AnimComponentAccess {
 public:
  zyn::TypedValue GetNamedValue(uint16_t name, int32_t kind) override {
    lastKind = kind;
    for (const auto& entry : values) {
      if (entry.first == name) return entry.second;
    }
    return zyn::TypedValue::Float(0.0f);
  }
  bool SetNamedValue(uint16_t name, const zyn::TypedValue& value) override {
    if (!hasTable) return false;
    for (auto& entry : values) {
      if (entry.first == name) {
        entry.second = value;
        return true;
      }
    }
    values.emplace_back(name, value);
    return true;
  }
  const zyn::AnimSourceOverrideData* SourceOverride() const override {
    return sourceOverride ? &*sourceOverride : nullptr;
  }
  uint32_t EventInstanceId() const override { return eventInstanceId; }
  bool BlendingDisabled() const override { return noBlending; }
  void ApplyRootModes(uint8_t translationMode, uint8_t rotationMode) override {
    rootModes.emplace_back(translationMode, rotationMode);
  }
  bool GetLastDamage(uint32_t* damageType, uint32_t* kindValue) override {
    if (!hasHealth) return false;
    *damageType = lastDamageType;
    *kindValue = lastDamageValue;
    return true;
  }
  bool IsNetworkActive() override { return networkActive; }
  bool HoldsMasterCopy() override { return masterCopy; }
  bool GetIKChain(uint32_t chainId, zyn::AnimIKChainState* state) override {
    auto found = ikChains.find(chainId);
    if (!hasIK || found == ikChains.end()) return false;
    *state = found->second;
    return true;
  }
  uint32_t GetAnimGoal(uint32_t kind) override {
    goalKindsAsked.push_back(kind);
    return kind < animGoals.size() ? animGoals[kind] : 0;
  }
  bool AskConditionHook(uint32_t id, const void*) override {
    hookQuestions.push_back(id);
    return hookAnswer;
  }
  void ReportNamedValueCondition(uint16_t name, const void*, bool result) override {
    namedReports.emplace_back(name, result);
  }
  zyn::AnimComponentAccess* SourceOverrideComponent() const override { return source; }
  const zyn::Skeleton* GetSkeleton() const override { return skeleton; }
  int32_t Notify(uint32_t kind, void* data, int32_t argument) override {
    notifications.push_back(kind);
    if (owner) owner(kind, data, argument);
    return kind == zyn::kAnimNotifySpecialBone ? specialBone : 0;
  }
  void MarkTransformsChanged() override { ++transformsChanged; }
  const zyn::BoneWeightRange* GetBoneRanges(uint8_t number) override {
    auto found = boneSets.find(number);
    return found != boneSets.end() ? found->second : zyn::kDefaultBoneRanges;
  }
  void BeginAlignment() override { ++runningAlignments; }
  void EndAlignment() override {
    --runningAlignments;
    ++alignmentChanges;
  }
  zyn::AnimCarrierMotion GetCarrierMotion() override { return carrier; }
  zyn::AnimNetworkRoot GetNetworkRoot() override { return networkRoot; }
  const zyn::Matrix* PreviousBoneMatrices(uint32_t* count) override {
    *count = previousBoneCount;
    return previousBones;
  }
  zyn::AnimFacePlayer* FacePlayer() override { return face; }
  zyn::AnimFacePlayer* face = nullptr;
  const zyn::AnimBlendParams* GetHostedBlend(const zyn::Instance*, int32_t key, bool start) override {
    hostedBlendKeys.push_back(key);
    return start ? hostedStart : hostedEnd;
  }
  const zyn::AnimBlendParams* hostedStart = nullptr;
  const zyn::AnimBlendParams* hostedEnd = nullptr;
  std::vector<int32_t> hostedBlendKeys;
  const zyn::Matrix* previousBones = nullptr;
  uint32_t previousBoneCount = 0;
  std::map<uint8_t, const zyn::BoneWeightRange*> boneSets;
  int32_t runningAlignments = 0;
  uint32_t alignmentChanges = 0;
  zyn::AnimCarrierMotion carrier = {{0, 0, 0, 0}, {0, 0, 0, 1}, 1.0f};
  zyn::AnimNetworkRoot networkRoot = {false, false};
  const zyn::AnimClip* GetClip(uint16_t index) override { return index < clips.size() ? clips[index] : nullptr; }
  zyn::EventTrack GetClipEvents(uint16_t index) override {
    return index < clipEvents.size() ? clipEvents[index] : zyn::EventTrack{};
  }
  std::vector<zyn::EventTrack> clipEvents;
  /// Extra tracks handed over: the first custom vector, the custom mask, bone 0's vector,
  /// the per-bone mask, the bone count and whether a one-frame clip sent them.
  struct ExtraTracks {
    zyn::Vector4 custom0;
    uint8_t customMask;
    zyn::Vector4 bone0;
    uint8_t boneMask;
    uint32_t boneCount;
    bool singleFrame;
  };
  void ApplyExtraTracks(const zyn::AnimExtraTrackArea& area, uint32_t boneCount, bool singleFrame) override {
    extraTracks.push_back({area.custom[0], area.customMask, area.Bones()[0], area.boneMask, boneCount, singleFrame});
  }
  std::vector<ExtraTracks> extraTracks;
  void PostRequest(uint32_t eventId) override { requests.push_back(eventId); }
  const zyn::SyncGroupEntry* FindSyncGroup(int32_t key) override {
    auto found = syncGroups.find(key);
    return found != syncGroups.end() ? &found->second : nullptr;
  }
  void SetSyncGroup(int32_t key, const zyn::SyncGroupEntry& entry) override { syncGroups[key] = entry; }
  void RemoveSyncGroup(int32_t key) override { syncGroups.erase(key); }
  bool TestCondition(int32_t id) override { return id >= 0 && id < 32 && ((trueConditions >> id) & 1) != 0; }
  uint32_t trueConditions = 0;  // bit i: condition i holds
  std::map<int32_t, zyn::SyncGroupEntry> syncGroups;
  std::vector<const zyn::AnimClip*> clips;
  std::vector<uint32_t> requests;
  zyn::AnimTransitionTimeStack* TransitionTimes() override { return &transitionTimes; }

  std::vector<std::pair<uint16_t, zyn::TypedValue>> values;
  bool hasTable = true;
  std::optional<zyn::AnimSourceOverrideData> sourceOverride;
  uint32_t eventInstanceId = 0;
  bool noBlending = false;
  std::vector<std::pair<uint8_t, uint8_t>> rootModes;
  bool hasHealth = false;
  uint32_t lastDamageType = 0;
  uint32_t lastDamageValue = 0;
  bool networkActive = false;
  bool masterCopy = false;
  bool hasIK = false;
  std::map<uint32_t, zyn::AnimIKChainState> ikChains;
  std::vector<uint32_t> animGoals;
  std::vector<uint32_t> goalKindsAsked;
  bool hookAnswer = false;
  std::vector<uint32_t> hookQuestions;
  std::vector<std::pair<uint16_t, bool>> namedReports;
  zyn::AnimComponentAccess* source = nullptr;
  const zyn::Skeleton* skeleton = nullptr;
  std::vector<uint32_t> notifications;
  /// The owner hearing the notifications (the hosted nodes' questions), or empty.
  std::function<void(uint32_t kind, void* data, int32_t argument)> owner;
  int32_t specialBone = -1;
  int32_t lastKind = -1;
  uint32_t transformsChanged = 0;
  zyn::AnimTransitionTimeStack transitionTimes;
};

}  // namespace test
