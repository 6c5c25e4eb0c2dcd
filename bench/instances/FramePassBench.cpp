// The per-frame instance pass over 3000 moving instances (one in ten attached to another),
// each with a hierarchy and a one-matrix transform: UpdateInstances with its activation
// test, movement tracking and root-matrix rebuilds, beside a reference that does the same
// distance test and matrix rebuild over a std::vector of plain records.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/instance/componentcore/FrameComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstanceUpdate.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace {

using namespace zyn;

constexpr uint32_t kFrameInstances = kInstanceSlotCount;
constexpr uint32_t kOneInAttached = 10;
constexpr float kRange = 1.0e6f;
constexpr float kStep = 0.01f;

void SetUpFrameWorld() {
  InitInstanceArray();
  ConstructInstanceComponentTables();
  HierarchyComponentTable().Construct("HierarchyComponentArray");
  TransformComponentTable().Construct("TransformComponentArray");
  MeshComponentTable().Construct("MeshComponentArray");
  DrawableTable().Construct("DrawableArray");
  Instance* previous = nullptr;
  for (uint32_t i = 0; i < kFrameInstances; ++i) {
    Instance* instance = AllocateInstance();
    instance->uniqueId = i + 1;
    InsertUniqueId(*instance);
    CreateObjectComponent(*instance);
    instance->position = {static_cast<float>(i), 0.0f, 0.0f, 0.0f};
    instance->previousPosition = instance->position;
    CreateFrameComponents(*instance, {kRange, kRange, 0, 1});
    if (previous != nullptr && i % kOneInAttached == 0) {
      HierarchyComponent::Of(instance)->AttachTo(previous, kSegmentBone, 0, kSegmentBone, 0);
    }
    previous = instance;
  }
}

void TearDownFrameWorld() {
  DrawableTable().Construct("DrawableArray");
  MeshComponentTable().Construct("MeshComponentArray");
  TransformComponentTable().Construct("TransformComponentArray");
  HierarchyComponentTable().Construct("HierarchyComponentArray");
  ConstructInstanceComponentTables();
  FreeAllInstances();
}

void BM_UpdateInstances(benchmark::State& state) {
  SetUpFrameWorld();
  ResetInstanceUpdateCounts();
  for (auto _ : state) {
    for (Instance& instance : UsedInstances()) instance.position.y += kStep;
    UpdateInstances();
  }
  state.SetItemsProcessed(state.iterations() * kFrameInstances);
  // Per pass: every instance updated and every matrix rebuilt (3000 each).
  const InstanceUpdateCounts& counts = GetInstanceUpdateCounts();
  const double passes = counts.passes != 0 ? static_cast<double>(counts.passes) : 1.0;
  state.counters["updated"] = static_cast<double>(counts.objectUpdates) / passes;
  state.counters["rebuilt"] = static_cast<double>(counts.transformRebuilds) / passes;
  TearDownFrameWorld();
}
BENCHMARK(BM_UpdateInstances);

// The reference: the same records' worth of work on a vector.
struct RefFrameRecord {
  Vector3 position;
  Vector3 previousPosition;
  Euler rotation;
  Matrix world;
  float range;
  uint32_t flags;
};

void BM_ReferenceFramePass(benchmark::State& state) {
  std::vector<RefFrameRecord> records(kFrameInstances);
  for (uint32_t i = 0; i < kFrameInstances; ++i) {
    records[i].position = {static_cast<float>(i), 0.0f, 0.0f, 0.0f};
    records[i].previousPosition = records[i].position;
    records[i].rotation = {0.0f, 0.0f, 0.0f, kEulerOrderDefault};
    records[i].world.SetIdentity();
    records[i].range = kRange;
    records[i].flags = 0;
  }
  const Vector3 focus = {};
  uint64_t rebuilt = 0;
  for (auto _ : state) {
    for (RefFrameRecord& r : records) r.position.y += kStep;
    for (RefFrameRecord& r : records) {
      const float dx = r.position.x - focus.x;
      const float dy = r.position.y - focus.y;
      const float dz = r.position.z - focus.z;
      const bool out = r.range * r.range < dx * dx + dy * dy + dz * dz;
      r.flags = out ? 1u : 0u;
      if (r.position.x != r.previousPosition.x || r.position.y != r.previousPosition.y ||
          r.position.z != r.previousPosition.z) {
        MatrixFromEulerZYX(&r.world, r.rotation);
        r.world.SetTranslation(r.position);
        r.previousPosition = r.position;
        ++rebuilt;
      }
    }
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * kFrameInstances);
  state.counters["updated"] = kFrameInstances;
  state.counters["rebuilt"] = static_cast<double>(rebuilt) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReferenceFramePass);

}  // namespace
