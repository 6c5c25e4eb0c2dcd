// Action-graph data as a level, unit or object section delivers it: refused or built whole,
// then started, stepped and destroyed, whatever the bytes say. The input is the block that
// holds the graph (its header first); words with their top bit set become addresses inside it
// (or a little past its end), as the section's relocations would. Sub-graph ids name headers
// at that offset of the same block, so nesting and self-reference come from the input too.
// Every node type of the families is registered; the seeds hold one graph per type.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/file/FileSystem.h"
#include "engine/instance/objects/ObjectList.h"
#include "fuzz/LowBlock.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/actiongraph/ActionGraphNode.h"
#include "game/actiongraph/ActionGraphRuntime.h"
#include "game/actiongraph/ActionGraphServices.h"
#include "game/actiongraph/NodeTypeRegistry.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tools/packer/graphs/ActionGraphWriter.h"

namespace {

// A node whose ports come from its 4-byte data record: input count, output count, the input
// kind, and what it does (fire on start, forward, update, defer).
class FuzzNode final : public zyn::ActionGraphNode {
 public:
  FuzzNode(zyn::ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, data[0] % 9, data[1] % 5), kind_(data[2] % 10), mode_(data[3]) {
    for (uint32_t i = 0; i < inputCount; ++i) {
      void* slot = slots_[i];
      if (kind_ == zyn::AGValue::kVariant) BindVariantInput(i, new (slot) zyn::AGValue());
      else if (kind_ == zyn::AGValue::kString) BindStringInput(i, static_cast<zyn::AGRCString**>(slot), "x");
      else if (kind_ != zyn::AGValue::kUnbound) BindInput(i, kind_ == zyn::AGValue::kSignal ? nullptr : slot, kind_);
    }
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if ((mode_ & 1) != 0 && reason == zyn::kActivateStart) StartUpdates();
    if ((mode_ & 2) != 0 && reason == zyn::kActivateUpdate) StopUpdates();
    if ((mode_ & 4) != 0) RequestDeferred();
    // A value of the kind sent, in storage of that kind's size.
    zyn::AGValue value = zyn::AGValue::Int(static_cast<int32_t>(mode_) - 100);
    const uint32_t kind = (mode_ >> 4) % 9;
    const void* payload = kind == zyn::AGValue::kVariant  ? static_cast<const void*>(&value)
                          : kind == zyn::AGValue::kString ? static_cast<const void*>(&value.string)
                          : kind == zyn::AGValue::kSignal ? nullptr
                                                          : static_cast<const void*>(value.words);
    for (uint32_t o = 0; o < outputCount; ++o) FireOutput(o, payload, kind);
  }

 private:
  uint8_t kind_;
  uint8_t mode_;
  alignas(16) uint8_t slots_[8][sizeof(zyn::AGValue)] = {};
};

constexpr int32_t kFuzzNodeTypes = 3;

zyn::ActionGraphNode* MakeFuzzNode(zyn::ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
  return memory != nullptr ? new (memory) FuzzNode(graph, typeId, data) : nullptr;
}

class BlockServices final : public zyn::ActionGraphServices {
 public:
  bool GraphsSwitchedOff() override { return false; }
  bool GameWaits() override { return false; }
  float FrameTimeScale() override { return 1.0f; }
  float RealFrameTimeScale() override { return 1.0f; }
  zyn::GraphDataRef FindGraphData(uint32_t resourceId) override {
    if (size == 0 || resourceId == 0) return {};
    const uint8_t* header = begin + (resourceId % size & ~3u);
    return {reinterpret_cast<const zyn::ActionGraphDataHeader*>(header), {begin, begin + size}};
  }
  void UnloadUnitUnlessFocused(int32_t) override {}
  void LoadUnitOfObjectList(uint16_t) override {}
  bool IsMainStreamUnit(int32_t) override { return true; }
  void FreezeGame(int32_t) override {}
  void UnfreezeGame(int32_t) override {}
  void RequestWorldRelocation(int32_t) override {}
  void StoreLastCheckpoint(uint8_t) override {}
  bool IsReplayingChapter() override { return false; }
  int32_t CurrentChapter() override { return 0; }
  void RaiseChapterReached(int32_t) override {}
  void SetParachuteDisabled(bool) override {}
  bool RunWorldStep(bool) override { return false; }
  void PauseWaitSounds(bool) override {}
  void ReleasePendingWorldObject() override {}
  void DestroyInstancePermanently(zyn::Instance&) override {}
  bool GetInstanceOutfit(zyn::Instance&, int32_t*, int32_t*, bool*) override { return false; }
  uint32_t PreloadOutfit(uint32_t, int32_t, int32_t, bool) override { return 0; }
  void ReleaseOutfitPreload(uint32_t, int32_t, int32_t, bool) override {}
  uint32_t SetOutfit(zyn::Instance&, int32_t, int32_t, bool, bool, bool) override { return 0; }
  void ApplyNamedOutfit(zyn::Instance&, uint32_t) override {}
  // The input, pad-shock and input-action nodes: no devices and no tables.
  zyn::GraphInput& Input() override { return zyn::GetLeastGraphInput(); }
  // The objective nodes' save waits: no save system runs here.
  void WaitForGameSave() override {}
  void MarkCampaignProgressChanged() override {}
  void RecordCampaignProgressAward(int32_t, zyn::Player&) override {}
  const uint8_t* begin = nullptr;
  size_t size = 0;
};

// The packer's bytes with each reference as a marked offset, as the fuzz input carries them.
std::vector<uint8_t> Marked(const packer::ByteLayout& layout) {
  std::vector<uint8_t> bytes = layout.bytes;
  for (const packer::RecordPointer& pointer : layout.pointers) {
    const uint32_t word = fuzz::LowBlock::kAddressMark | pointer.target;
    std::memcpy(bytes.data() + pointer.offset, &word, sizeof word);
  }
  return bytes;
}

// Script-described nodes get descriptor tables of every port kind at the offsets their class
// reads (input table, output table, input count, output count).
void DescribePorts(packer::GraphNodeSource& node) {
  struct Layout {
    int16_t type;
    uint32_t inputs, outputs, inputCount, outputCount;
  };
  constexpr Layout kLayouts[] = {{565, 4, 8, 24, 32}, {91, 4, 8, 24, 32}, {93, 4, 8, 24, 32}, {191, 4, 8, 24, 32},
                                 {92, 12, 20, 36, 44}, {94, 8, 12, 28, 36}, {196, 0, 4, 8, 12}, {197, 4, 8, 12, 16}};
  for (const Layout& layout : kLayouts) {
    if (layout.type != node.type) continue;
    const char* names[] = {"go", "Flag", "count", "speed", "where", "name", "any"};
    const uint32_t codes[] = {0, 1, 2, 3, 6, 14, 15};
    for (size_t i = 0; i < 7; ++i) {
      packer::GraphPortSource port;
      port.name = names[i];
      port.value.typeCode = codes[i];
      port.value.value = static_cast<uint32_t>(i);
      port.value.set = i % 2 == 0;
      port.value.text = "text";
      node.inputPorts.push_back(port);
      node.outputPorts.push_back(port);
    }
    node.inputPortsAt = static_cast<int32_t>(layout.inputs);
    node.outputPortsAt = static_cast<int32_t>(layout.outputs);
    const auto put = [&](uint32_t at, uint32_t word) {
      for (int b = 0; b < 4; ++b) node.data[at + b] = static_cast<uint8_t>(word >> (8 * b));
    };
    put(layout.inputCount, 7);
    put(layout.outputCount, 7);
  }
}

// Little-endian words as a node's data bytes.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> bytes;
  for (uint32_t value : values)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
  return bytes;
}

// A seed graph of a node that reads only its record: fed by a start node and a frame trigger.
packer::ActionGraphSource DrivenGraph(const packer::GraphNodeSource& node) {
  constexpr int16_t kStart = 325, kFrameTrigger = 309;
  packer::ActionGraphSource graph;
  graph.nodes = {node, {.type = kStart, .data = {0, 0}}, {.type = kFrameTrigger, .data = {1, 0, 0}}};
  for (int16_t port = 0; port < 4; ++port) {
    graph.links.push_back({1, 0, 0, port});
    graph.links.push_back({2, 0, 0, static_cast<int16_t>(port + 4)});
  }
  return graph;
}

// A seed graph: the node fed by a start node and a frame trigger, its first outputs into a
// pass-through node.
packer::ActionGraphSource SeedGraph(const packer::GraphNodeSource& node) {
  constexpr int16_t kPassThrough = 213;
  packer::ActionGraphSource graph = DrivenGraph(node);
  graph.nodes.push_back({.type = kPassThrough});
  DescribePorts(graph.nodes.front());
  for (int16_t port = 0; port < 4; ++port) graph.links.push_back({0, port, 3, 0});
  return graph;
}

void WriteSeed(const char* folder, const std::string& name, const packer::ActionGraphSource& graph) {
  const std::vector<uint8_t> bytes = Marked(packer::WriteActionGraph(graph));
  std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The world unit, element, lighting, override, wind and sound families with the records a
// level gives them: unit ids and part, element and light indexes, light, override and wind
// records, and sound group rows.
void WriteWorldFamilySeeds(const char* folder) {
  struct Seed {
    const char* name;
    int16_t type;
    std::vector<uint8_t> data;
  };
  const std::vector<Seed> seeds = {
      {"world-unit-part", 425, {10, 0, 0, 0, 0, 0, 0, 0}},
      {"world-unit-wait", 424, {10, 0, 1, 0, 1, 0, 0, 0}},
      {"world-unit-load", 414, {10, 0, 7, 0, 0}},
      {"world-unit-unload", 423, {10, 0, 1}},
      {"scene-terrain-group", 417, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 10, 0, 2, 0}},
      {"scene-portal", 419, {1, 0, 10, 0, 1, 0}},
      {"scene-portal-none", 419, {1, 0, 10, 0, 255, 255}},
      {"scene-signal", 421, {0, 0, 10, 0, 0, 0}},
      {"scene-unit-markup", 293, {0, 0, 0, 0, 7, 0, 0, 0, 1}},
      {"lighting-unit-light", 413, {0, 0, 0, 0, 0, 0, 160, 64, 255, 128, 0, 255, 0, 0, 0, 63, 0, 0, 0, 0, 10, 0, 1, 0, 1}},
      {"lighting-ambient", 416, {0, 0, 0, 64, 1, 2, 3, 255, 0, 0, 128, 63, 4, 5, 6, 255, 0, 0, 0, 0, 10, 0, 1, 1}},
      {"lighting-unit-light-levels", 198, {1, 0, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 128, 62, 0, 0, 0, 64,
                                           0, 0, 0, 0, 0, 0, 128, 63, 0, 0, 128, 63, 0, 0, 0, 63, 0, 0, 0, 0, 0, 0, 0, 63}},
      {"lighting-override", 476, {0, 0, 0, 63, 3, 0, 0, 0, 254, 255, 255, 255, 0, 0, 0, 0, 9, 0, 0, 0, 1, 112, 94, 0}},
      {"lighting-release-own", 478, {0, 0, 128, 63, 1, 0, 0, 0, 0, 0, 0, 0, 1, 112, 94, 0, 1, 0, 0, 0}},
      {"lighting-shadow-splits", 480, {205, 204, 204, 61, 2, 0, 0, 0, 0, 0, 160, 64, 0, 0, 32, 65, 0, 0, 160, 65, 0, 0, 32, 66}},
      {"wind-zone", 56, {0, 0, 0, 0, 0, 0, 0, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 64, 0, 0, 0, 0,
                         10, 0, 0, 0, 1, 0, 0, 0}},
      {"wind-markup", 57, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 128, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 166, 241, 0, 0, 3, 0, 0, 0}},
      {"sound-group-own-slot", 390, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 64, 0, 0, 128, 62, 0, 0, 128, 63, 0, 0, 0, 0}},
      {"sound-group-channels", 390, {13, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"sound-group-effect-echo", 392, {6, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 150, 67, 205, 204, 204, 62,
                                        102, 102, 102, 63, 205, 204, 76, 62}},
      {"sound-group-effect-unknown", 392, {99, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Seed& seed : seeds) {
    packer::GraphNodeSource node;
    node.type = seed.type;
    node.data = seed.data;
    WriteSeed(folder, seed.name, SeedGraph(node));
  }
}

// One seed per registered family type: the node with a 512-byte record of small values.
void WriteSeeds(const char* folder) {
  for (int32_t type = 0; type < zyn::kNodeTypeIdCount; ++type) {
    if (type <= 3 || type == zyn::kNodeTypeInputPanel || type == zyn::kNodeTypeOutputPanel ||
        type == zyn::kNodeTypeSubGraph || type == zyn::kNodeTypeEmptySlot || zyn::FindNodeType(type) == nullptr)
      continue;
    packer::GraphNodeSource node;
    node.type = static_cast<int16_t>(type);
    for (uint32_t i = 0; i < 512; ++i) node.data.push_back(static_cast<uint8_t>(i % 4 == 0 ? (i / 4) % 4 : 0));
    packer::ActionGraphSource graph = SeedGraph(node);
    if (type == zyn::kNodeTypeScriptable) {
      // Panels too: entries of each kind, linked through the node.
      for (uint32_t code : {0u, 1u, 2u, 3u, 6u, 14u, 15u}) {
        graph.inputPanelEntries.push_back({.typeCode = code, .value = 1, .set = true});
        graph.outputPanelCodes.push_back(code);
      }
      graph.links.push_back({-1, 0, 0, 1});
      graph.links.push_back({0, 1, -1, 2});
    }
    WriteSeed(folder, "type-" + std::to_string(type), graph);
  }
  WriteWorldFamilySeeds(folder);
}

// The camera, input and pad-shock families' records with their real contents, each fed by a
// start node and a frame trigger: hand-over blocks of a push and a pop, wave-shake tables with
// a count at and beyond their 128 entries, and counted action and action-type lists that fit
// and that run past the graph's block.
void WriteCameraInputSeeds(const char* folder) {
  // The words in a record of `bytes` bytes (cut or padded with zeros).
  const auto sized = [](std::initializer_list<uint32_t> list, size_t bytes) {
    std::vector<uint8_t> data = Words(list);
    data.resize(bytes);
    return data;
  };
  const uint32_t kHalf = 0x3F000000, kFullTurn = 0x43B40000, kFar = 0x49742400;
  const std::vector<uint32_t> block = {3, 2, 4, 1, 0x41200000, 0x41A00000, kFullTurn, kFullTurn, kFar};
  const auto stack = [&](uint32_t operation, uint32_t mode) {
    std::vector<uint8_t> data = sized({operation, mode, kHalf, 0x40000000, 0x3F800000}, 76);
    for (size_t i = 0; i < block.size(); ++i) std::memcpy(data.data() + 20 + 4 * i, &block[i], 4);
    const uint32_t tail[] = {0, 4850, 0, 4850, 1};
    std::memcpy(data.data() + 56, tail, sizeof tail);
    return data;
  };
  const auto waves = [&](uint32_t count) {
    std::vector<uint8_t> data(1056);
    std::memcpy(data.data(), &count, 4);
    for (uint32_t i = 0; i < 256; ++i) {
      const float sample = static_cast<float>(i % 16) / 8.0f - 1.0f;
      std::memcpy(data.data() + 4 + 4 * i, &sample, 4);
    }
    const uint32_t values[] = {0, 0x40000000, 0x40800000, 0x40C00000, 0x41200000, kHalf, 0x3F400000};
    std::memcpy(data.data() + 1028, values, sizeof values);
    return data;
  };
  struct Seed {
    const char* name;
    int16_t type;
    std::vector<uint8_t> data;
  };
  const Seed seeds[] = {
      {"camera-push-layer1", 31, stack(0, 0)},
      {"camera-pop-layer4", 31, stack(5, 1)},
      {"camera-switch-view", 38, stack(0, 2)},
      {"camera-wave-shake", 329, waves(128)},
      {"camera-wave-shake-overlong", 329, waves(0xFFFFFFFF)},
      {"input-action-list", 81, sized({0, 3, 17, 18, 600}, 20)},
      {"input-action-list-overlong", 81, sized({0, 0x40000000, 17}, 12)},
      {"input-tracking-list", 321, sized({1, 0, 2, 17, 531}, 20)},
      {"input-action-types", 80, sized({2, 0, 4, 9, 0x11050301}, 20)},
      {"input-action-types-overlong", 80, sized({0, 0, 0xFFFFFF00, 9}, 16)},
      {"pad-shock-pulse", 313, sized({0, 2, 200, 10, 90, 4, 1}, 28)},
  };
  for (const Seed& seed : seeds) {
    packer::GraphNodeSource node;
    node.type = seed.type;
    node.data = seed.data;
    WriteSeed(folder, seed.name, DrivenGraph(node));
  }
}

// Reward and match graphs: a mutator test whose key word points into the block, and a
// collectible given, tested and rewarded with experience for a player named by a link.
void WriteRewardSeeds(const char* folder) {
  packer::ActionGraphSource mutator;
  mutator.nodes = {{.type = 556, .data = Words({0}), .references = {{.offset = 0, .floats = {1.0f}}}},
                   {.type = 325, .data = {0, 0}}};
  mutator.links = {{1, 0, 0, 0}};
  packer::ActionGraphSource rewards;
  rewards.nodes = {{.type = 325, .data = {0, 0}},          {.type = 374, .data = Words({0, 3, 1, 0, 3})},
                   {.type = 375, .data = Words({0, 3, 3})}, {.type = 548, .data = Words({0, 25, 1})},
                   {.type = 549, .data = Words({1, 0, 0})}, {.type = 483, .data = Words({0, 0, 0, 0})}};
  rewards.links = {{0, 0, 1, 1}, {0, 0, 1, 0}, {0, 0, 1, 2}, {1, 1, 2, 0}, {1, 1, 3, 0}, {3, 0, 4, 0}, {0, 0, 5, 0}};
  // A collection node whose point-id and object-id lists point into the block: a group that
  // fits, one whose largest count is below its least, and one of the widest range; and a
  // campsite node registered and asked.
  const auto pair = [](uint16_t a, uint16_t b) { return std::bit_cast<float>(static_cast<uint32_t>(a | b << 16)); };
  packer::ActionGraphSource collection;
  collection.nodes = {{.type = 66,
                       .data = Words({0x40000000, 2, 0, 1, 3, 1, 0, 5, 2, 1, 0, 0, 0xFFFFFFFF, 2, 0}),
                       .references = {{.offset = 8, .floats = {std::bit_cast<float>(11u), std::bit_cast<float>(12u)}},
                                      {.offset = 24, .floats = {pair(71, 0)}},
                                      {.offset = 40, .floats = {pair(72, 0)}},
                                      {.offset = 56, .floats = {pair(71, 72)}}}},
                      {.type = 325, .data = {0, 0}},
                      {.type = 503, .data = Words({0, 0, 0, 0, 0, 0, 0, 0, 0})}};
  collection.links = {{1, 0, 2, 0}, {1, 0, 2, 10}, {1, 0, 2, 11}};
  // A collectible chosen by each mode (first not collected, by index, at random), announced,
  // viewed turning at two rates and its hidden area placed, all started at once.
  const uint32_t one = std::bit_cast<uint32_t>(1.0f), half = std::bit_cast<uint32_t>(0.5f);
  packer::ActionGraphSource collectibles;
  collectibles.nodes = {{.type = 325, .data = {0, 0}},
                        {.type = 384, .data = Words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
                        {.type = 384, .data = Words({0, 0, 1, 1, 1, 0, 0x00010000, 0, 0, 2, 0, 0, 0, 0, 0, 0})},
                        {.type = 384, .data = Words({0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0})},
                        {.type = 385, .data = Words({0, 0, 0})},
                        {.type = 386, .data = Words({one, half, 0, 0, 0})},
                        {.type = 387, .data = Words({0})}};
  collectibles.links = {{0, 0, 1, 0}, {0, 0, 2, 0}, {0, 0, 3, 0}, {1, 2, 4, 5}, {0, 0, 4, 0},
                        {1, 0, 4, 2}, {0, 0, 5, 0}, {0, 0, 6, 0}, {3, 3, 4, 5}, {4, 1, 5, 1}};
  WriteSeed(folder, "collectible-reward-chain", collectibles);
  WriteSeed(folder, "rules-mutator", mutator);
  WriteSeed(folder, "collectible-rewards", rewards);
  WriteSeed(folder, "multiplayer-collection", collection);
}

// The NPC families' records with their references: a threat with its falloff curve and one
// broadcast without an NPC, puppet property lists that fit and one that runs past the block,
// waypoint, guard, cover and despawn points of a unit, and a crow with its probe elements
// (the last one absent), each fed on its first inputs by a
// start node and a frame trigger.
void WriteNpcSeeds(const char* folder) {
  const uint32_t kOne = 0x3F800000, kFar = 0x43C80000;
  const float kBoolValue = std::bit_cast<float>(0x00130010u);  // entry 16, a truth value
  const std::pair<const char*, packer::GraphNodeSource> seeds[] = {
      {"npc-threaten-curve",
       {.type = 283,
        .data = Words({0, 0, 0, kOne, 0, kOne, kOne, kFar, 0x01010001, 0x00010101, 0}),
        .references = {{.offset = 40, .floats = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f}}}}},
      {"npc-threaten-broadcast", {.type = 283, .data = Words({0, 0, 0, 0, 0, 0, kOne, kFar, 0, 0, 0})}},
      {"npc-puppet-properties",
       {.type = 264,
        .data = Words({0, 0, 0, 0, 5, 0x00000101, 0, 2}),
        .references = {{.offset = 24, .floats = {kBoolValue, 1.0f, 0.0f, 0.0f, kBoolValue, 0.0f, 0.0f, 0.0f}}}}},
      {"npc-puppet-overlong",
       {.type = 264,
        .data = Words({0, 0, 0, 0, 5, 0x00000101, 0, 0x10000000}),
        .references = {{.offset = 24, .floats = {kBoolValue, 1.0f, 0.0f, 0.0f}}}}},
      {"npc-waypoint-set", {.type = 280, .data = Words({0, 0, 1, 0, 0x00040009, 0, 0xFFFFFFFF})}},
      {"npc-guard-point", {.type = 272, .data = Words({0, 0, 0, 0, kFar, 0x42340000, 0, 1, 1, 3, 1, 0})}},
      {"npc-next-cover", {.type = 274, .data = Words({0, 0, 3, 2, 1})}},
      {"npc-despawn-exit", {.type = 244, .data = Words({0, 0, 0, 3, 1, 1})}},
      {"npc-crow",
       {.type = 243,
        .data = Words({0, 0, 0, 0, 0, 0x43960000, 0x42C80000, 0x41000000, 0x40400000, 0x43480000, 0, 0, kOne, 0, 0,
                       0x43FA0000, 0, 0, 0, 0, 0, 0, 0x00010000, 0xFFFF0002})}},
  };
  for (const auto& [name, node] : seeds) {
    WriteSeed(folder, name, DrivenGraph(node));
  }
}

// The battle families' records with their references: spawn-point and despawn lists, spawn
// descriptions (one fitting, one whose count runs past the block), alternatives whose inner
// pointers are null, cover entries, a settings reference, hunt species names and generator
// markups, each fed by a start node and a frame trigger.
void WriteBattleSeeds(const char* folder) {
  const auto floats = [](std::initializer_list<uint32_t> values) {
    std::vector<float> out;
    for (uint32_t value : values) out.push_back(std::bit_cast<float>(value));
    return out;
  };
  const std::vector<float> points = floats({12, 0, 12, 1, 3, 7});
  const std::vector<float> description = floats({1, 64 | 3u << 16, 0, 0});
  const std::vector<float> overlong = floats({0x00100000, 64 | 1u << 16});
  const std::pair<const char*, packer::GraphNodeSource> seeds[] = {
      {"battle-spawn-point",
       {.type = 4,
        .data = Words({0, 2, 3, 0, 0, 0x00010001, 5}),
        .references = {{.offset = 12, .floats = points}, {.offset = 16, .floats = description}}}},
      {"battle-spawn-overlong",
       {.type = 4,
        .data = Words({0, 0xFFFF, 3, 0, 0, 0, 0}),
        .references = {{.offset = 12, .floats = points}, {.offset = 16, .floats = overlong}}}},
      {"battle-spawn-near", {.type = 5, .data = Words({0, 0, 1, 0, 0, 0}), .references = {{.offset = 12, .floats = description}}}},
      {"battle-wave",
       {.type = 3,
        .data = Words({0, 2, 0xFFFFFFFF, 0xFFFFFFFF, 3, 0, 0x0101, 0x3F000000, 3, 0, 2, 0, 0, 1, 0}),
        .references = {{.offset = 36, .floats = points}, {.offset = 44, .floats = floats({0, 0})},
                       {.offset = 48, .floats = description}}}},
      {"battle-despawn-points", {.type = 9, .data = Words({0, 0xFFFFFFFF, 3, 0, 0}), .references = {{.offset = 12, .floats = points}}}},
      {"battle-cover",
       {.type = 18,
        .data = Words({0xFFFFFFFF, 1, 2, 0}),
        .references = {{.offset = 12, .floats = floats({12, 0, 0, 0, 0, 12, 5, 1, 0, 0})}}}},
      {"battle-settings", {.type = 1, .data = Words({0, 0}), .references = {{.offset = 4, .floats = floats({1, 2, 3, 4})}}}},
      {"battle-closest", {.type = 13, .data = Words({0, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0x00010101, 0x461C4000, 0x42C80000, 0x00400001, 0, 1}),
                          .references = {{.offset = 28, .text = "spared"}}}},
      {"hunt-take", {.type = 76, .data = Words({0, 0, 0}), .references = {{.offset = 8, .text = "boar"}}}},
      {"hunt-how-many", {.type = 74, .data = Words({0, 0, 0}), .references = {{.offset = 8, .text = ""}}}},
      {"generator-spawn-markups",
       {.type = 67,
        .data = Words({0, 0, 2, 0, 2, 0, 1, 0}),
        .references = {{.offset = 20, .floats = floats({0x0000000C, 0x0001000C})}}}},
      {"generator-status", {.type = 71, .data = Words({0, 0, 0, 0, 3})}},
  };
  for (const auto& [name, node] : seeds) {
    WriteSeed(folder, name, DrivenGraph(node));
  }
}

// The objective and tutorial families' records, each fed by a start node and a frame trigger:
// an objective's report, control and watch, a nag with a short interval, a tutorial step of
// each mode with a restriction and its second page, a noticeable action of each mode, the
// rules' rank with an index far past any table, and the action prompts.
void WriteObjectiveSeeds(const char* folder) {
  const auto sized = [](std::initializer_list<uint32_t> list, size_t bytes) {
    std::vector<uint8_t> data = Words(list);
    data.resize(bytes);
    return data;
  };
  const uint32_t kTenthSecond = 0x3DCCCCCD;
  const auto tutorial = [&](uint32_t mode) {
    std::vector<uint8_t> data = sized({mode, 0, 0, 0, 0, 0, 4}, 184);
    data[96] = 1;
    data[176] = 1;
    data[104] = 1;
    return data;
  };
  const std::pair<const char*, packer::GraphNodeSource> seeds[] = {
      {"objective-report", {.type = 61, .data = sized({0, 1, 0, 1, 1}, 20)}},
      {"objective-control", {.type = 61, .data = sized({1, 0xFFFFFFFF, 0, 1, 2}, 20)}},
      {"objective-watch", {.type = 61, .data = sized({2, 0, 0, 0, 3}, 20)}},
      {"objective-nag", {.type = 62, .data = sized({kTenthSecond, 1, 0, 7, 3, 1, 0, 1}, 32)}},
      {"tutorial-prompt", {.type = 63, .data = tutorial(0)}},
      {"tutorial-paged", {.type = 63, .data = tutorial(1)}},
      {"tutorial-query", {.type = 63, .data = tutorial(2)}},
      {"noticeable-action-query", {.type = 64, .data = sized({0, 5, 2, 0}, 16)}},
      {"noticeable-action-watch", {.type = 64, .data = sized({2, 5, 0xFFFFFFFF, 0}, 16)}},
      {"progression-rank", {.type = 553, .data = sized({0x7FFFFFFF, 9}, 8)}},
      {"danger-prompt", {.type = 508, .data = sized({0, 0, 0, 1, 3}, 20)}},
      {"action-prompt", {.type = 498, .data = sized({0x1234, 0, 0, 0, 0}, 20)}},
  };
  for (const auto& [name, node] : seeds) WriteSeed(folder, name, DrivenGraph(node));
}

// The HUD family's records, each fed by a start node and a frame trigger: a camp raised past
// charted, a marker ratio with a point far off any map, indicators of the object, waypoint and
// progress kinds and of a kind without ports of its own, a text prompt, and region nodes that
// count a secret with its banner, read the secrets and take their region from an instance.
void WriteHudSeeds(const char* folder) {
  const auto sized = [](std::initializer_list<uint32_t> list, size_t bytes) {
    std::vector<uint8_t> data = Words(list);
    data.resize(bytes);
    return data;
  };
  const uint32_t kFarAway = 0x7F000000;
  const std::pair<const char*, packer::GraphNodeSource> seeds[] = {
      {"campsite-data", {.type = 504, .data = sized({0, 1, 9, 0}, 16)}},
      {"marker-ratio", {.type = 505, .data = sized({kFarAway, kFarAway, 0, 0}, 16)}},
      {"indicator-object", {.type = 513, .data = sized({0, 0, 0, 0x1FF, 1, 0}, 36)}},
      {"indicator-waypoint", {.type = 513, .data = sized({2, 0, 0, 0}, 36)}},
      {"indicator-progress", {.type = 513, .data = sized({6, 0, 0, 0xFFFFFFFF}, 36)}},
      {"indicator-unknown-kind", {.type = 513, .data = sized({0x7FFFFFFF}, 36)}},
      {"text-prompt", {.type = 570, .data = sized({0}, 4)}},
      {"region-secret", {.type = 318, .data = sized({18, 1, 0, 0}, 16)}},
      {"region-secrets-read", {.type = 318, .data = sized({19, 0, 0xFFFFFFFF, 0}, 16)}},
      {"region-of-instance", {.type = 318, .data = sized({2, 0, 0, 0}, 16)}},
      {"region-unknown-kind", {.type = 318, .data = sized({0xFFFFFFFF, 0, 0, 0}, 16)}},
  };
  for (const auto& [name, node] : seeds) WriteSeed(folder, name, DrivenGraph(node));
}

// The Flash movie and HUD movie families: a movie description with its name (placed before
// the camera and in the world), calls with typed values and texts, placements, layers, image
// descriptions whose texts lie inside and outside the block, and full-screen movies.
void WriteMovieSeeds(const char* folder) {
  const auto sized = [](std::initializer_list<uint32_t> list, size_t bytes) {
    std::vector<uint8_t> data = Words(list);
    data.resize(bytes);
    return data;
  };
  const auto text = [](uint32_t offset, const char* value) { return packer::GraphDataReference{.offset = offset, .text = value}; };
  std::vector<uint8_t> movie = sized({0}, 484);
  movie[92] = movie[95] = movie[222] = 1;
  const uint32_t kStringCode = 14, kIntCode = 2, kFarAway = 0x7F000000;
  const std::pair<const char*, packer::GraphNodeSource> seeds[] = {
      {"movie", {.type = 491, .data = movie, .references = {text(0, "Hud\\world_sign")}}},
      {"movie-nameless", {.type = 491, .data = sized({kFarAway}, 484)}},
      {"movie-call", {.type = 492, .data = sized({0, 0, kIntCode, 0, 7, 0, kStringCode, 0, 0}, 88),
                      .references = {text(4, "ShowSign"), text(32, "north")}}},
      {"movie-get", {.type = 493, .data = sized({0}, 8), .references = {text(4, "sign.text")}}},
      {"movie-set", {.type = 494, .data = sized({0, 0, kStringCode}, 24), .references = {text(4, "sign.text"), text(16, "x")}}},
      {"movie-marker-attach", {.type = 495, .data = sized({0, kFarAway}, 96)}},
      {"movie-local-attach", {.type = 496, .data = sized({0}, 90)}},
      {"movie-camera-attach", {.type = 497, .data = sized({0}, 24)}},
      {"movie-config", {.type = 499, .data = sized({0, 1}, 5)}},
      {"movie-hud", {.type = 500, .data = sized({0}, 4)}},
      {"movie-layer", {.type = 501, .data = sized({0xFFFFFFFF}, 4)}},
      {"image-description", {.type = 502, .data = sized({3, 0, 1, 2, 3, 4, 0}, 28),
                             .references = {text(4, "sign_icon"), text(24, "icon_mc")}}},
      {"image-description-outside", {.type = 502, .data = sized({3, kFarAway, 1, 2, 3, 4, kFarAway}, 28)}},
      {"image-stream", {.type = 509, .data = sized({0, kFarAway}, 12), .references = {text(8, "icon_mc")}}},
      {"image-preload", {.type = 510, .data = sized({3}, 8), .references = {text(4, "sign_icon")}}},
      {"image-load-into-movie", {.type = 511, .data = sized({0, 0, 64, 64}, 28), .references = {text(16, "icon_mc")}}},
      {"hud-movie-id", {.type = 512, .data = sized({30, 0}, 8)}},
      {"full-screen-movie", {.type = 316, .data = sized({0, 1, 0}, 9), .references = {text(0, "..\\intro")}}},
      {"debug-menu-trigger", {.type = 51, .data = {}}},
      {"hud-action-prompt", {.type = 506, .data = sized({0, 0, 2, 1, 0, 0}, 24), .references = {text(0, "Climb")}}},
      {"hud-message-prompt", {.type = 507, .data = sized({0, 0, 0, 1}, 16), .references = {text(4, "Found")}}},
  };
  for (const auto& [name, node] : seeds) WriteSeed(folder, name, DrivenGraph(node));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteSeeds(folder);
  // The camera, input and pad-shock families' seeds.
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteCameraInputSeeds(folder);
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteRewardSeeds(folder);
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteNpcSeeds(folder);
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteBattleSeeds(folder);
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteObjectiveSeeds(folder);
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteHudSeeds(folder);
  if (const char* folder = getenv("VALLORN_FUZZ_SEEDS")) WriteMovieSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::ActionGraphDataHeader) || size > 1u << 16) return 0;
  // An empty object list in the data folder: the objects nodes ask to load are unknown.
  static zyn::test::MemoryFileSystem files;
  // Its log of reads would grow with every input that names an object, to the heap's end.
  files.reads.clear();
  files.readMasks.clear();
  files.directReads.clear();
  static const bool registered = [] {
    // The fuzz node takes three ids no family builds, so every family type stays itself.
    int32_t taken = 0;
    for (int32_t type = 1; type < zyn::kNodeTypeIdCount && taken < kFuzzNodeTypes; ++type) {
      if (zyn::FindNodeType(type) != nullptr) continue;
      zyn::RegisterActionGraphNodeType(type, MakeFuzzNode, sizeof(FuzzNode), 4);
      ++taken;
    }
    files.Add("data\\objectlist.txt", {'0', '\n'});
    zyn::SetObjectDataFolder("data");
    zyn::SetFileSystem(&files);
    return true;
  }();
  (void)registered;
  static zyn::ActionGraphRuntime& runtime = *new zyn::ActionGraphRuntime();
  fuzz::LowBlock block(data, size);
  block.RelocateMarkedWords(size);
  BlockServices services;
  services.begin = block.get();
  services.size = size;
  zyn::ScopedService<zyn::ActionGraphServices> use(zyn::ActionGraphServicesSlot(), services);
  const zyn::GraphDataRef ref = {reinterpret_cast<const zyn::ActionGraphDataHeader*>(block.get()),
                                 {block.get(), block.get() + size}};
  const uint32_t options = data[size - 1] & 3;
  if (runtime.CreateGraph(ref, 0, 0, options) != nullptr) {
    for (int frame = 0; frame < 2; ++frame) runtime.Update();
  }
  runtime.DestroyAllGraphs();
  return 0;
}
