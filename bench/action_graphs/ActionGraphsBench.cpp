// The graph runtime beside a plain network of the same nodes: individually allocated node
// objects, a vector of connections per output and a deque as work queue, with the runtime's
// own activation rule (writes that meet a node before it runs give one activation). Both build
// the same 2,000-node graph (chains and fan-outs over int, float and variant inputs) and drain
// 100,000 activations through it; the counters show the same activations and final sum.
#include <benchmark/benchmark.h>

#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "game/actiongraph/ActionGraphInstance.h"
#include "game/actiongraph/ActionGraphNode.h"
#include "game/actiongraph/ActionGraphRuntime.h"
#include "game/actiongraph/NodeTypeRegistry.h"
#include "tools/packer/graphs/ActionGraphWriter.h"

namespace {

constexpr uint32_t kNodes = 2000;
constexpr uint32_t kActivations = 100000;
constexpr int32_t kRelayType = 1;
// Every eighth node fans out to three more targets.
constexpr uint32_t kFanOutEvery = 8;
constexpr uint32_t kFanOutTargets[] = {7, 13, 101};
// Input kinds by node: int, float, variant in turn.
constexpr uint8_t kKinds[] = {zyn::AGValue::kInt, zyn::AGValue::kFloat, zyn::AGValue::kVariant};

// The budget both networks share while they drain, and what they saw.
struct DrainState {
  uint32_t budget = 0;
  uint64_t activations = 0;
  int64_t sum = 0;
};
DrainState g_drain;

// A node's step: count, add what arrived, pass it on (plus one) while the budget lasts.
int32_t Relay(const void* member, uint8_t kind) {
  int32_t value = 0;
  zyn::ConvertAGValue(member, kind, &value, zyn::AGValue::kInt);
  ++g_drain.activations;
  g_drain.sum += value;
  return value + 1;
}

class RelayNode final : public zyn::ActionGraphNode {
 public:
  RelayNode(zyn::ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1), kind_(data[0]) {
    if (kind_ == zyn::AGValue::kVariant) BindVariantInput(0, new (value_) zyn::AGValue());
    else BindInput(0, value_, kind_);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != zyn::kActivateInputWritten) return;
    const int32_t next = Relay(value_, kind_);
    if (g_drain.budget == 0) return;
    --g_drain.budget;
    FireOutput(0, &next, zyn::AGValue::kInt);
  }

 private:
  uint8_t kind_;
  alignas(8) uint8_t value_[sizeof(zyn::AGValue)] = {};
};

zyn::ActionGraphNode* MakeRelay(zyn::ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, void* memory) {
  return memory != nullptr ? new (memory) RelayNode(graph, typeId, data) : nullptr;
}

packer::ActionGraphSource Network() {
  packer::ActionGraphSource graph;
  for (uint32_t i = 0; i < kNodes; ++i) {
    packer::GraphNodeSource node;
    node.type = kRelayType;
    node.data = {kKinds[i % 3], 0, 0, 0};
    graph.nodes.push_back(node);
  }
  for (uint32_t i = 0; i < kNodes; ++i) {
    const auto from = static_cast<int16_t>(i);
    graph.links.push_back({from, 0, static_cast<int16_t>((i + 1) % kNodes), 0});
    if (i % kFanOutEvery != 0) continue;
    for (uint32_t step : kFanOutTargets) graph.links.push_back({from, 0, static_cast<int16_t>((i + step) % kNodes), 0});
  }
  return graph;
}

// The graph data placed as the loader leaves it.
class PlacedNetwork {
 public:
  PlacedNetwork() : source(Network()) {
    const packer::ByteLayout layout = packer::WriteActionGraph(source);
    size_ = layout.bytes.size();
    bytes_ = static_cast<uint8_t*>(zyn::GameHeap().Alloc(size_, zyn::kMemMisc));
    memcpy(bytes_, layout.bytes.data(), size_);
    for (const packer::RecordPointer& pointer : layout.pointers) {
      const auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes_ + pointer.target));
      memcpy(bytes_ + pointer.offset, &word, sizeof word);
    }
  }
  ~PlacedNetwork() { zyn::GameHeap().Free(bytes_); }
  zyn::GraphDataRef Ref() const {
    return {reinterpret_cast<const zyn::ActionGraphDataHeader*>(bytes_), {bytes_, bytes_ + size_}};
  }
  packer::ActionGraphSource source;

 private:
  uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
};

// The plain network: one heap object per node, connections in vectors, a deque of work.
struct PlainNode {
  uint8_t kind;
  alignas(8) uint8_t value[sizeof(zyn::AGValue)] = {};
  std::vector<uint32_t> targets;
  uint32_t pending = 0;
  bool done = false;
};

struct PlainNetwork {
  explicit PlainNetwork(const packer::ActionGraphSource& source) {
    nodes.reserve(source.nodes.size());
    for (const packer::GraphNodeSource& record : source.nodes) {
      auto node = std::make_unique<PlainNode>();
      node->kind = record.data[0];
      if (node->kind == zyn::AGValue::kVariant) new (node->value) zyn::AGValue(zyn::AGValue::Int(0));
      nodes.push_back(std::move(node));
    }
    for (const packer::GraphLinkSource& link : source.links)
      nodes[static_cast<size_t>(link.source)]->targets.push_back(static_cast<uint32_t>(link.target));
  }
  void Send(uint32_t from, int32_t value) {
    for (uint32_t target : nodes[from]->targets) {
      PlainNode& node = *nodes[target];
      queue.push_back(target);
      ++node.pending;
      node.done = false;
      zyn::ConvertAGValue(&value, zyn::AGValue::kInt, node.value, node.kind);
    }
  }
  void Drain() {
    while (!queue.empty()) {
      const uint32_t index = queue.front();
      queue.pop_front();
      PlainNode& node = *nodes[index];
      --node.pending;
      if (!node.done) {
        node.done = true;
        const int32_t next = Relay(node.value, node.kind);
        if (g_drain.budget != 0) {
          --g_drain.budget;
          Send(index, next);
        }
      }
      if (node.pending == 0) node.done = false;
    }
  }
  std::vector<std::unique_ptr<PlainNode>> nodes;
  std::deque<uint32_t> queue;
};

struct Registered {
  Registered() { zyn::RegisterActionGraphNodeType(kRelayType, MakeRelay, sizeof(RelayNode), 4); }
};

void Report(benchmark::State& state) {
  state.counters["activations"] = static_cast<double>(g_drain.activations);
  state.counters["sum"] = static_cast<double>(g_drain.sum);
}

void BM_GraphInstantiate(benchmark::State& state) {
  static Registered registered;
  static zyn::ActionGraphRuntime& runtime = *new zyn::ActionGraphRuntime();
  PlacedNetwork network;
  uint64_t nodes = 0;
  for (auto _ : state) {
    zyn::ActionGraphInstance* graph = runtime.InstantiateGraph(network.Ref(), 0, 0, 0);
    nodes += graph->nodeCount;
    benchmark::DoNotOptimize(graph);
    delete graph;
  }
  state.counters["nodes"] = static_cast<double>(nodes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GraphInstantiate)->Unit(benchmark::kMicrosecond);

void BM_PlainInstantiate(benchmark::State& state) {
  PlacedNetwork network;
  uint64_t nodes = 0;
  for (auto _ : state) {
    PlainNetwork plain(network.source);
    nodes += plain.nodes.size();
    benchmark::DoNotOptimize(plain.nodes.data());
  }
  state.counters["nodes"] = static_cast<double>(nodes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainInstantiate)->Unit(benchmark::kMicrosecond);

// One drain of each side, kept out of line so an instruction count (callgrind) can take it alone.
[[gnu::noinline]] void GraphDrain(zyn::ActionGraphInstance& graph) {
  g_drain = {kActivations, 0, 0};
  const int32_t seed = 1;
  graph.nodes[0]->FireOutput(0, &seed, zyn::AGValue::kInt);
  while (graph.HasWork()) graph.DrainQueues();
}

[[gnu::noinline]] void PlainDrain(PlainNetwork& plain) {
  g_drain = {kActivations, 0, 0};
  plain.Send(0, 1);
  plain.Drain();
}

void BM_GraphDrain(benchmark::State& state) {
  static Registered registered;
  static zyn::ActionGraphRuntime& runtime = *new zyn::ActionGraphRuntime();
  PlacedNetwork network;
  zyn::ActionGraphInstance* graph = runtime.InstantiateGraph(network.Ref(), 0, 0, 0);
  for (auto _ : state) GraphDrain(*graph);
  Report(state);
  delete graph;
}
BENCHMARK(BM_GraphDrain)->Unit(benchmark::kMillisecond);

void BM_PlainDrain(benchmark::State& state) {
  PlacedNetwork network;
  PlainNetwork plain(network.source);
  for (auto _ : state) PlainDrain(plain);
  Report(state);
}
BENCHMARK(BM_PlainDrain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
