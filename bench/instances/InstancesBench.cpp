// 3000 instances with three components each (the object component, a dense component and a
// sparse one): their birth, the per-frame walk that looks both components up, and their
// removal, each beside a reference that keeps the same data in a std::vector of records and
// std::unordered_map lookups (by unique id, and by handle for the sparse component).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/InstanceRemovalSteps.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace {

using namespace zyn;

constexpr uint32_t kInstances = kInstanceSlotCount;

struct Payload {
  float value = 1.0f;
  uint32_t words[3] = {};
};

ComponentTable<Payload>& DenseTable() {
  static ComponentTable<Payload> table;
  return table;
}
SparseArray<Payload, kInstances>& SparseTable() {
  static SparseArray<Payload, kInstances> table;
  return table;
}

// Removal takes the bench's two components with it.
class BenchRemovalSteps final : public InstanceRemovalSteps {
 public:
  void ReleaseEntries(Instance&) override {}
  void Announce(Instance&) override {}
  void DropSavedRecords(Instance&) override {}
  void Detach(Instance&) override {}
  void MarkDead(Instance&) override {}
  void DestroyComponents(Instance& instance) override {
    const InstanceHandle h = instance.handle;
    if (Payload* dense = DenseTable().Find(h.slotIndex, h.uniqueId)) DenseTable().Remove(dense);
    if (SparseTable().Find(h.slotIndex, h.uniqueId) != nullptr) SparseTable().Remove(h.slotIndex);
  }
  void ReleaseObject(Instance&) override {}
};

void ResetWorld() {
  InitInstanceArray();
  ConstructInstanceComponentTables();
  DenseTable().Construct("DenseBenchArray");
  SparseTable().Construct("SparseBenchArray");
}

[[gnu::noinline]] uint32_t LookUpEveryId() {
  uint32_t found = 0;
  for (uint32_t id = 1; id <= kInstances; ++id) found += FindInstanceByIntroID(id) != nullptr;
  return found;
}

// The benchmarks' units are kept out of line, so a profile shows each call's cost.
[[gnu::noinline]] void BirthAll() {
  for (uint32_t i = 0; i < kInstances; ++i) {
    Instance* instance = AllocateInstance();
    instance->uniqueId = i + 1;
    InsertUniqueId(*instance);
    CreateObjectComponent(*instance);
    DenseTable().Add(instance->handle.slotIndex, instance->handle.uniqueId);
    SparseTable().Add(instance->handle.slotIndex, instance->handle.uniqueId);
  }
}

[[gnu::noinline]] void RemoveAll() {
  for (Instance& instance : UsedInstances()) QueueInstanceRemoval(instance);
  ProcessPendingInstanceRemovals(RemovalKind::kGone, false, false);
}

[[gnu::noinline]] float Walk() {
  ComponentTable<Payload>& denseTable = DenseTable();
  SparseArray<Payload, kInstances>& sparseTable = SparseTable();
  float sum = 0.0f;
  for (const Instance& instance : UsedInstances()) {
    const InstanceHandle h = instance.handle;
    if (const Payload* dense = denseTable.Find(h.slotIndex, h.uniqueId)) sum += dense->value;
    if (const Payload* sparse = sparseTable.Find(h.slotIndex, h.uniqueId)) sum += sparse->value;
  }
  return sum;
}

// The reference: records in a vector, a map by unique id, the object and dense components in
// vectors beside it with an owner check, the sparse one in a map by handle. Its records are as
// large as instances, so both walks touch the same amount of memory. Removal does what the
// instances' does for these: queued first (unless queued already), then a walk of the queue
// that tests each for being kept, taking messages while queued or being a player object
// before it drops the id, looks for each component removal destroys (the stream and intro
// tables, the user data, spline and game flags, a replicated object) and frees the slot.
constexpr uint16_t kRefQueued = 0x1;
constexpr uint16_t kRefStaysQueued = 0x2 | 0x4 | 0x8;  // kept, takes messages, player object
struct RefInstance {
  uint64_t handle;
  uint32_t uniqueId;
  uint16_t flags;
  uint32_t netHandle;
  void* userData;
  void* spline;
  void* gameFlags;
  uint8_t rest[sizeof(Instance) - 48];
};
struct RefDense {
  uint64_t owner;
  Payload payload;
};
// Tables of components these instances do not have, which removal still looks in, as the
// instances' own stream and intro tables are.
std::vector<RefDense>& RefAbsentTable(uint32_t which) {
  static std::vector<RefDense> tables[2] = {std::vector<RefDense>(kInstances), std::vector<RefDense>(kInstances)};
  return tables[which];
}
struct Reference {
  std::vector<RefInstance> instances;
  std::unordered_map<uint32_t, uint32_t> byId;
  std::vector<RefDense> objects;
  std::vector<RefDense> dense;
  std::unordered_map<uint64_t, Payload> sparse;
  std::vector<uint32_t> pending;
  std::vector<uint32_t> freeSlots;
  uint32_t nextSerial = 0xD0000000;

  [[gnu::noinline]] void Birth() {
    // Sized up front, as the instance layer's own tables are.
    instances.reserve(kInstances);
    byId.reserve(kInstances);
    sparse.reserve(kInstances);
    objects.resize(kInstances);
    dense.resize(kInstances);
    for (uint32_t i = 0; i < kInstances; ++i) {
      const uint64_t handle = (static_cast<uint64_t>(nextSerial++) << 32) | i;
      instances.push_back({handle, i + 1, 0, 0, nullptr, nullptr, nullptr, {}});
      byId.emplace(i + 1, i);
      objects[i] = {handle, Payload{}};
      dense[i] = {handle, Payload{}};
      sparse.emplace(handle, Payload{});
    }
  }
  // Drops every record and component but keeps the containers' storage, as the instance
  // layer keeps its tables between births.
  void Empty() {
    instances.clear();
    byId.clear();
    objects.clear();
    dense.clear();
    sparse.clear();
  }
  [[gnu::noinline]] float Walk() const {
    float sum = 0.0f;
    for (const RefInstance& instance : instances) {
      const RefDense& d = dense[static_cast<uint32_t>(instance.handle)];
      if (d.owner == instance.handle) sum += d.payload.value;
      const auto found = sparse.find(instance.handle);
      if (found != sparse.end()) sum += found->second.value;
    }
    return sum;
  }
  [[gnu::noinline]] uint32_t LookUpEveryId() const {
    uint32_t found = 0;
    for (uint32_t id = 1; id <= kInstances; ++id) found += byId.find(id) != byId.end();
    return found;
  }
  [[gnu::noinline]] void RemoveAll() {
    pending.reserve(instances.size());
    freeSlots.reserve(instances.size());
    for (uint32_t i = 0; i < instances.size(); ++i) {
      if ((instances[i].flags & kRefQueued) != 0) continue;
      instances[i].flags |= kRefQueued;
      pending.push_back(i);
    }
    std::vector<RefDense>& streams = RefAbsentTable(0);
    std::vector<RefDense>& intros = RefAbsentTable(1);
    for (const uint32_t index : pending) {
      RefInstance& instance = instances[index];
      if ((instance.flags & kRefQueued) == 0 || (instance.flags & kRefStaysQueued) != 0) continue;
      const uint32_t slot = static_cast<uint32_t>(instance.handle);
      byId.erase(instance.uniqueId);
      dense[slot].owner = 0;
      sparse.erase(instance.handle);
      if (streams[slot].owner == instance.handle) streams[slot].owner = 0;
      if (intros[slot].owner == instance.handle) intros[slot].owner = 0;
      objects[slot].owner = 0;
      if (instance.userData != nullptr) instance.userData = nullptr;
      if (instance.spline != nullptr) instance.spline = nullptr;
      if (instance.gameFlags != nullptr) instance.gameFlags = nullptr;
      if (instance.netHandle != 0) instance.netHandle = 0;
      instance.handle = 0;
      freeSlots.push_back(slot);
    }
    pending.clear();
    instances.clear();
  }
};

void BM_InstanceBirth(benchmark::State& state) {
  BenchRemovalSteps steps;
  ScopedService<InstanceRemovalSteps> use(InstanceRemovalStepsSlot(), steps);
  ResetWorld();
  uint32_t born = 0;
  for (auto _ : state) {
    BirthAll();
    state.PauseTiming();
    born = GetInstanceCount();
    RemoveAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kInstances);
  state.counters["born"] = born;
}
BENCHMARK(BM_InstanceBirth);

void BM_ReferenceBirth(benchmark::State& state) {
  uint32_t born = 0;
  Reference reference;
  for (auto _ : state) {
    reference.Birth();
    benchmark::DoNotOptimize(reference.instances.data());
    state.PauseTiming();
    born = static_cast<uint32_t>(reference.byId.size());
    reference.Empty();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kInstances);
  state.counters["born"] = born;
}
BENCHMARK(BM_ReferenceBirth);

void BM_InstanceWalk(benchmark::State& state) {
  BenchRemovalSteps steps;
  ScopedService<InstanceRemovalSteps> use(InstanceRemovalStepsSlot(), steps);
  ResetWorld();
  BirthAll();
  float sum = 0.0f;
  for (auto _ : state) benchmark::DoNotOptimize(sum = Walk());
  RemoveAll();
  state.SetItemsProcessed(state.iterations() * kInstances);
  state.counters["found"] = sum;  // both components of every instance: 2 x 3000
}
BENCHMARK(BM_InstanceWalk);

void BM_ReferenceWalk(benchmark::State& state) {
  Reference reference;
  reference.Birth();
  float sum = 0.0f;
  for (auto _ : state) benchmark::DoNotOptimize(sum = reference.Walk());
  state.SetItemsProcessed(state.iterations() * kInstances);
  state.counters["found"] = sum;
}
BENCHMARK(BM_ReferenceWalk);

void BM_InstanceLookupById(benchmark::State& state) {
  BenchRemovalSteps steps;
  ScopedService<InstanceRemovalSteps> use(InstanceRemovalStepsSlot(), steps);
  ResetWorld();
  BirthAll();
  uint32_t found = 0;
  for (auto _ : state) {
    found = LookUpEveryId();
    benchmark::DoNotOptimize(found);
  }
  RemoveAll();
  state.SetItemsProcessed(state.iterations() * kInstances);
  state.counters["found"] = found;
}
BENCHMARK(BM_InstanceLookupById);

void BM_ReferenceLookupById(benchmark::State& state) {
  Reference reference;
  reference.Birth();
  uint32_t found = 0;
  for (auto _ : state) {
    found = 0;
    found = reference.LookUpEveryId();
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kInstances);
  state.counters["found"] = found;
}
BENCHMARK(BM_ReferenceLookupById);

void BM_InstanceRemoval(benchmark::State& state) {
  BenchRemovalSteps steps;
  ScopedService<InstanceRemovalSteps> use(InstanceRemovalStepsSlot(), steps);
  ResetWorld();
  uint32_t left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BirthAll();
    state.ResumeTiming();
    RemoveAll();
    left += GetInstanceCount() + DenseTable().Count() + SparseTable().Count();
  }
  state.SetItemsProcessed(state.iterations() * kInstances);
  state.counters["left"] = left;  // instances and components still there after removal: 0
}
BENCHMARK(BM_InstanceRemoval);

void BM_ReferenceRemoval(benchmark::State& state) {
  uint32_t left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto reference = std::make_unique<Reference>();
    reference->Birth();
    state.ResumeTiming();
    reference->RemoveAll();
    state.PauseTiming();
    left += static_cast<uint32_t>(reference->instances.size() + reference->byId.size() + reference->sparse.size());
    reference.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kInstances);
  state.counters["left"] = left;
}
BENCHMARK(BM_ReferenceRemoval);

}  // namespace

BENCHMARK_MAIN();
