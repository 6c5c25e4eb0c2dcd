#pragma once
// What the graph runtime tests share: a probe node type (ports from its data record, every
// activation logged, a hook for special behaviour), scoped registrations of node types, graph
// data written by the packer and placed as the loader leaves it, and services that find
// sub-graphs by resource id among the test's placed graphs.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/actiongraph/ActionGraphNode.h"
#include "game/actiongraph/ActionGraphRuntime.h"
#include "game/actiongraph/ActionGraphServices.h"
#include "game/actiongraph/NodeTypeRegistry.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/graphs/ActionGraphWriter.h"

namespace graphtest {

/// The probe's data record: port counts, input kinds, and the value its start fires.
struct ProbeData {
  uint8_t inputCount;
  uint8_t outputCount;
  uint8_t kinds[8];
  uint8_t options;
  uint8_t reserved;
  int32_t startValue;

  static constexpr uint8_t kFireOnStart = 0x1;     ///< start: fires output 0 with startValue (int)
  static constexpr uint8_t kForwardInput0 = 0x2;   ///< input written: fires output 0 with input 0 (int)
  static constexpr uint8_t kGrowPorts = 0x4;       ///< built: one more input and output, keeping the rest
};
static_assert(sizeof(ProbeData) == 16);

inline constexpr int32_t kProbeType = 1;
inline constexpr int32_t kPanelProbeType = 192;  // the panel ids build probes without ports here

/// One activation as the probe saw it.
struct Activation {
  uint16_t node;
  uint32_t reason;
  uint32_t written;
};

class ProbeNode final : public zyn::ActionGraphNode {
 public:
  ProbeNode(zyn::ActionGraphInstance& graph, int32_t typeId, const ProbeData* data);
  void Activate(uint32_t reason, uintptr_t argument) override;

  /// The member of input i, as the kind it was bound with.
  template <class T>
  T& Member(uint32_t i) {
    return *reinterpret_cast<T*>(slots_[i]);
  }
  ProbeData data{};

 private:
  alignas(16) uint8_t slots_[8][32] = {};
};

/// Every probe activation, in order, and the hook run on each (may be empty).
std::vector<Activation>& Log();
std::function<void(ProbeNode&, uint32_t reason)>& OnActivate();

/// Puts a node type in force for the scope and restores the previous entry.
class ScopedNodeType {
 public:
  ScopedNodeType(int32_t typeId, zyn::ActionGraphNodeFactory factory, size_t size, uint32_t dataBytes)
      : typeId_(typeId), previous_(zyn::ExchangeNodeType(typeId, {factory, 0, dataBytes})) {
    zyn::RegisterActionGraphNodeType(typeId, factory, size, dataBytes);
  }
  ~ScopedNodeType() { zyn::ExchangeNodeType(typeId_, previous_); }
  ScopedNodeType(const ScopedNodeType&) = delete;
  ScopedNodeType& operator=(const ScopedNodeType&) = delete;
  /// The entry it displaced (the real class of the id, when one is built).
  const zyn::NodeTypeEntry& Displaced() const { return previous_; }

 private:
  int32_t typeId_;
  zyn::NodeTypeEntry previous_;
};

/// Puts an entry back in force for the scope (a class a probe displaced) and restores the one
/// it replaced.
class ScopedNodeEntry {
 public:
  ScopedNodeEntry(int32_t typeId, const zyn::NodeTypeEntry& entry)
      : typeId_(typeId), previous_(zyn::ExchangeNodeType(typeId, entry)) {}
  ~ScopedNodeEntry() { zyn::ExchangeNodeType(typeId_, previous_); }
  ScopedNodeEntry(const ScopedNodeEntry&) = delete;
  ScopedNodeEntry& operator=(const ScopedNodeEntry&) = delete;

 private:
  int32_t typeId_;
  zyn::NodeTypeEntry previous_;
};

zyn::ActionGraphNode* MakeProbe(zyn::ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory);
/// A probe without ports, whatever its data record.
zyn::ActionGraphNode* MakeBareProbe(zyn::ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory);

/// A probe's node record in a packer graph.
packer::GraphNodeSource Probe(std::vector<uint8_t> kinds, uint8_t outputs, uint8_t options = 0, int32_t startValue = 0);

/// A link record: source node and output to target node and input.
inline packer::GraphLinkSource Link(int16_t source, int16_t output, int16_t target, int16_t input) {
  return {source, output, target, input};
}

/// Graph data placed low, as the loader leaves it.
class PlacedGraph {
 public:
  explicit PlacedGraph(const packer::ActionGraphSource& source);
  zyn::GraphDataRef Ref() const;
  test::LowPlacedLayout& Placed() { return *placed_; }

 private:
  std::unique_ptr<test::LowPlacedLayout> placed_;
};

/// Services that find sub-graphs among placed graphs by resource id.
class GraphServices final : public zyn::ActionGraphServices {
 public:
  bool GraphsSwitchedOff() override { return switchedOff; }
  bool GameWaits() override { return waits; }
  float FrameTimeScale() override { return scale; }
  float RealFrameTimeScale() override { return realScale; }
  zyn::GraphDataRef FindGraphData(uint32_t resourceId) override;
  void UnloadUnitUnlessFocused(int32_t unitId) override { unloads.push_back(unitId); }
  void LoadUnitOfObjectList(uint16_t index) override { loads.push_back(index); }
  bool IsMainStreamUnit(int32_t unitId) override { return unitId == mainUnit; }
  void FreezeGame(int32_t key) override { freezes.push_back(key); }
  void UnfreezeGame(int32_t key) override { freezes.push_back(-key - 1); }
  void RequestWorldRelocation(int32_t unitId) override { relocations.push_back(unitId); }
  void StoreLastCheckpoint(uint8_t option) override { checkpoints.push_back(option); }
  void WaitForGameSave() override { ++saveWaits; }
  void MarkCampaignProgressChanged() override { ++campaignMarks; }
  void RecordCampaignProgressAward(int32_t award, zyn::Player&) override { campaignAwards.push_back(award); }
  bool IsReplayingChapter() override { return replaying; }
  int32_t CurrentChapter() override { return chapter; }
  void RaiseChapterReached(int32_t reached) override { chaptersReached.push_back(reached); }
  void SetParachuteDisabled(bool disabled) override { parachuteDisabled.push_back(disabled); }
  /// A world step runs the hook (when set) and answers whether steps remain.
  bool RunWorldStep(bool waiting) override {
    worldSteps.push_back(waiting);
    if (onWorldStep) onWorldStep();
    return worldSteps.size() < worldStepLimit;
  }
  void PauseWaitSounds(bool paused) override { soundPauses.push_back(paused); }
  void ReleasePendingWorldObject() override { ++pendingReleases; }
  void DestroyInstancePermanently(zyn::Instance& instance) override { destroyedForGood.push_back(instance.uniqueId); }
  /// The outfit manager: knows the set and outfit below, logs each request and answers the
  /// next request id (0 when `nextRequest` is 0).
  bool GetInstanceOutfit(zyn::Instance&, int32_t* set, int32_t* outfit, bool* flag) override {
    *set = outfitSet;
    *outfit = currentOutfit;
    *flag = false;
    return true;
  }
  uint32_t PreloadOutfit(uint32_t, int32_t set, int32_t outfit, bool alternate) override {
    return LogOutfit("preload", set, outfit, alternate);
  }
  void ReleaseOutfitPreload(uint32_t, int32_t set, int32_t outfit, bool alternate) override {
    LogOutfit("release", set, outfit, alternate);
  }
  uint32_t SetOutfit(zyn::Instance&, int32_t set, int32_t outfit, bool alternate, bool, bool released) override {
    return LogOutfit(released ? "set after release" : "set", set, outfit, alternate);
  }
  void ApplyNamedOutfit(zyn::Instance&, uint32_t name) override { outfitCalls.push_back("apply " + std::to_string(name)); }
  // The input, pad-shock and input-action nodes: the devices and tables `input` scripts.
  zyn::GraphInput& Input() override { return *input; }

  /// Places the graph under the id.
  void Add(uint32_t resourceId, const packer::ActionGraphSource& source);
  uint32_t LogOutfit(const char* what, int32_t set, int32_t outfit, bool alternate) {
    outfitCalls.push_back(std::string(what) + " " + std::to_string(set) + "/" + std::to_string(outfit) +
                          (alternate ? " alternate" : ""));
    return nextRequest != 0 ? nextRequest++ : 0;
  }

  int32_t outfitSet = 1;
  int32_t currentOutfit = 2;
  uint32_t nextRequest = 0;
  std::vector<std::string> outfitCalls;
  bool switchedOff = false;
  bool waits = false;
  float scale = 1.0f;
  float realScale = 1.0f;
  std::vector<int32_t> unloads;
  std::vector<uint16_t> loads;
  int32_t mainUnit = 0;
  std::vector<int32_t> freezes;  ///< a freeze's key; an unfreeze as -key - 1
  std::vector<int32_t> relocations;
  std::vector<uint8_t> checkpoints;
  uint32_t saveWaits = 0;  ///< WaitForGameSave calls
  uint32_t campaignMarks = 0;  ///< MarkCampaignProgressChanged calls
  std::vector<int32_t> campaignAwards;  ///< RecordCampaignProgressAward calls
  bool replaying = false;
  int32_t chapter = 0;
  std::vector<int32_t> chaptersReached;
  std::vector<bool> parachuteDisabled;
  std::vector<bool> worldSteps;
  size_t worldStepLimit = 0;
  std::function<void()> onWorldStep;
  std::vector<bool> soundPauses;
  int pendingReleases = 0;
  std::vector<uint32_t> destroyedForGood;
  zyn::GraphInput* input = &zyn::GetLeastGraphInput();

 private:
  std::map<uint32_t, std::unique_ptr<PlacedGraph>> graphs_;
};

/// The fixture every runtime test uses: probe types registered, services in force, a runtime.
class GraphTest {
 public:
  GraphTest();
  ~GraphTest();

  GraphServices services;
  zyn::ScopedService<zyn::ActionGraphServices> useServices{zyn::ActionGraphServicesSlot(), services};
  ScopedNodeType probe{kProbeType, MakeProbe, sizeof(ProbeNode), sizeof(ProbeData)};
  zyn::ActionGraphRuntime runtime;

  ProbeNode& NodeOf(zyn::ActionGraphInstance& graph, uint32_t index) {
    return static_cast<ProbeNode&>(*graph.nodes[index]);
  }
};

}  // namespace graphtest
