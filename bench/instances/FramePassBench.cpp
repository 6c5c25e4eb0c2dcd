// The per-frame instance pass over 3000 moving instances (one in ten attached to another),
// each with a hierarchy and a one-matrix transform: UpdateInstances with its activation
// test, movement tracking, root-matrix rebuilds and attachment, beside a reference that does
// the same work for these instances over a std::vector of plain records. A checksum of the
// matrices and positions after a fixed number of passes shows both did the same.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/instance/componentcore/FrameComponents.h"
#include "engine/instance/hierarchy/AttachmentCorrection.h"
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
// Passes run on a fresh world before the checksum is read.
constexpr uint32_t kCheckedPasses = 8;

float DistanceSquaredTo(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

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

// What a pass leaves behind, read the same way on both sides: every world matrix's
// translation and every position, summed. Equal sums show the two passes did the same work.
double FrameChecksum() {
  double sum = 0.0;
  for (Instance& instance : UsedInstances()) {
    const TransformComponent* transform = TransformComponent::Of(&instance);
    const Matrix& world = *transform->RootMatrix();
    sum += static_cast<double>(world.m[3][0]) + world.m[3][1] + world.m[3][2];
    sum += static_cast<double>(instance.position.x) + instance.position.y + instance.position.z;
  }
  return sum;
}

void MoveAndUpdate() {
  for (Instance& instance : UsedInstances()) instance.position.y += kStep;
  UpdateInstances();
}

// A fresh world after a fixed number of passes, so both sides are checked at the same point.
double CheckedFrameChecksum() {
  SetUpFrameWorld();
  for (uint32_t pass = 0; pass < kCheckedPasses; ++pass) MoveAndUpdate();
  const double sum = FrameChecksum();
  TearDownFrameWorld();
  return sum;
}

void BM_UpdateInstances(benchmark::State& state) {
  SetUpFrameWorld();
  ResetInstanceUpdateCounts();
  for (auto _ : state) MoveAndUpdate();
  state.SetItemsProcessed(state.iterations() * kFrameInstances);
  // Per pass: every instance updated, and every matrix rebuilt but those of the children of
  // roots past the roots list's 256 (they wait for the frame's root transform pass).
  const InstanceUpdateCounts& counts = GetInstanceUpdateCounts();
  const double passes = counts.passes != 0 ? static_cast<double>(counts.passes) : 1.0;
  state.counters["updated"] = static_cast<double>(counts.objectUpdates) / passes;
  state.counters["rebuilt"] = static_cast<double>(counts.transformRebuilds) / passes;
  TearDownFrameWorld();
  state.counters["checksum"] = CheckedFrameChecksum();
}
BENCHMARK(BM_UpdateInstances);

// The reference: the same pass over a vector of plain records, with the work the pass does
// for these instances: the activation test on the position and on the world matrix, the
// movement test on position and rotation with the previous copies, despawn and fall tests,
// the root rebuild into the other of two matrices, the drawable's mark, the children of the
// first 256 roots after the walk, then the finish of every rebuilt record (a child's
// attachment correction onto its parent, the position written back from the matrix).
constexpr int32_t kNone = -1;
constexpr uint32_t kRootCapacity = 256;
constexpr uint32_t kRefDisabled = 0x1;
constexpr uint32_t kRefDirty = 0x2;
constexpr uint32_t kRefRebuilt = 0x4;

struct RefFrameRecord {
  Vector3 position;
  Vector3 previousPosition;
  Euler rotation;
  Euler previousRotation;
  Matrix matrices[2];
  uint32_t current;
  float nearRange;
  float farRange;
  float despawnDistance;
  int32_t parent;
  int32_t firstChild;
  int32_t nextSibling;
  uint32_t flags;
  uint32_t drawableMarks;

  Matrix& World() { return matrices[current]; }
  const Matrix& PreviousWorld() const { return matrices[current ^ 1]; }
};

struct RefFrame {
  std::vector<RefFrameRecord> records;
  std::vector<int32_t> roots;
  std::vector<int32_t> rebuilt;
  Vector3 focus = {};
  float levelMinimumHeight = std::numeric_limits<float>::lowest();
};

bool NeedsRebuild(const RefFrame& frame, const RefFrameRecord& r) {
  if ((r.flags & kRefDisabled) != 0) return false;
  if ((r.flags & kRefDirty) != 0) return true;
  if (r.position.x != r.previousPosition.x || r.position.y != r.previousPosition.y ||
      r.position.z != r.previousPosition.z) {
    return true;
  }
  if (r.rotation.x != r.previousRotation.x || r.rotation.y != r.previousRotation.y ||
      r.rotation.z != r.previousRotation.z) {
    return true;
  }
  const Matrix& now = r.matrices[r.current];
  const Matrix& before = r.PreviousWorld();
  if (now.m[3][0] != before.m[3][0] || now.m[3][1] != before.m[3][1] || now.m[3][2] != before.m[3][2]) return true;
  return r.parent != kNone && (frame.records[static_cast<size_t>(r.parent)].flags & kRefRebuilt) != 0;
}

void RefUpdateTree(RefFrame& frame, int32_t index, bool recurse) {
  RefFrameRecord& r = frame.records[static_cast<size_t>(index)];
  if (NeedsRebuild(frame, r)) {
    r.current ^= 1u;
    ++r.drawableMarks;
    Matrix& world = r.World();
    MatrixFromEulerZYX(&world, r.rotation);
    world.SetTranslation(r.position);
    r.flags = (r.flags & ~kRefDirty) | kRefRebuilt;
    frame.rebuilt.push_back(index);
  }
  if (!recurse) return;
  for (int32_t child = r.firstChild; child != kNone; child = frame.records[static_cast<size_t>(child)].nextSibling) {
    RefUpdateTree(frame, child, true);
  }
}

void RefUpdateOne(RefFrame& frame, int32_t index) {
  RefFrameRecord& r = frame.records[static_cast<size_t>(index)];
  r.flags &= ~kRefRebuilt;
  const bool wasDisabled = (r.flags & kRefDisabled) != 0;
  const float d1 = DistanceSquaredTo(frame.focus, r.position);
  if (r.parent == kNone) {
    const Matrix& world = r.World();
    const float d2 = DistanceSquaredTo(frame.focus, {world.m[3][0], world.m[3][1], world.m[3][2], 0.0f});
    const float rangeSquared = r.farRange * r.farRange;
    const bool out = rangeSquared < d2 && rangeSquared < d1 && (r.flags & kRefDirty) == 0;
    r.flags = out ? r.flags | kRefDisabled : r.flags & ~kRefDisabled;
  } else if (wasDisabled) {
    r.flags &= ~kRefDisabled;
  }
  if (r.parent == kNone && r.despawnDistance != 0.0f && d1 > r.despawnDistance * r.despawnDistance) return;
  if ((r.flags & kRefDisabled) != 0) return;
  if (r.position.x != r.previousPosition.x || r.position.y != r.previousPosition.y ||
      r.position.z != r.previousPosition.z || r.rotation.x != r.previousRotation.x ||
      r.rotation.y != r.previousRotation.y || r.rotation.z != r.previousRotation.z) {
    r.flags |= kRefDirty;
  }
  r.previousPosition = r.position;
  r.previousRotation = r.rotation;
  if (r.position.z < frame.levelMinimumHeight) return;
  if (r.parent != kNone) return;  // updated through its parent
  if (r.firstChild == kNone) {
    RefUpdateTree(frame, index, true);
    return;
  }
  if (frame.roots.size() < kRootCapacity) frame.roots.push_back(index);
  RefUpdateTree(frame, index, false);
}

void RefFinish(RefFrame& frame, int32_t index) {
  RefFrameRecord& r = frame.records[static_cast<size_t>(index)];
  Matrix& world = r.World();
  if (r.parent != kNone) {
    const Matrix target = frame.records[static_cast<size_t>(r.parent)].World();
    const Matrix own = world;
    ApplyAttachmentCorrection(&world, 1, &own, target);
  }
  r.position.x = world.m[3][0];
  r.position.y = world.m[3][1];
  r.position.z = world.m[3][2];
}

[[gnu::noinline]] uint32_t ReferencePass(RefFrame& frame) {
  frame.roots.clear();
  frame.rebuilt.clear();
  for (int32_t i = static_cast<int32_t>(frame.records.size()); i-- > 0;) RefUpdateOne(frame, i);
  for (size_t i = frame.roots.size(); i-- > 0;) {
    const RefFrameRecord& root = frame.records[static_cast<size_t>(frame.roots[i])];
    for (int32_t child = root.firstChild; child != kNone;
         child = frame.records[static_cast<size_t>(child)].nextSibling) {
      RefUpdateTree(frame, child, true);
    }
  }
  for (const int32_t index : frame.rebuilt) RefFinish(frame, index);
  return static_cast<uint32_t>(frame.rebuilt.size());
}

void SetUpReference(RefFrame& frame) {
  frame.records.resize(kFrameInstances);
  frame.roots.reserve(kRootCapacity);
  frame.rebuilt.reserve(kFrameInstances);
  for (uint32_t i = 0; i < kFrameInstances; ++i) {
    RefFrameRecord& r = frame.records[i];
    r = {};
    r.position = {static_cast<float>(i), 0.0f, 0.0f, 0.0f};
    r.previousPosition = r.position;
    r.rotation = {0.0f, 0.0f, 0.0f, kEulerOrderDefault};
    r.previousRotation = r.rotation;
    for (Matrix& m : r.matrices) {
      MatrixFromEulerZYX(&m, r.rotation);
      m.SetTranslation(r.position);
    }
    r.nearRange = kRange;
    r.farRange = kRange;
    r.parent = r.firstChild = r.nextSibling = kNone;
    if (i > 0 && i % kOneInAttached == 0) {
      r.parent = static_cast<int32_t>(i - 1);
      frame.records[i - 1].firstChild = static_cast<int32_t>(i);
    }
  }
}

double RefChecksum(const RefFrame& frame) {
  double sum = 0.0;
  for (const RefFrameRecord& r : frame.records) {
    const Matrix& world = r.matrices[r.current];
    sum += static_cast<double>(world.m[3][0]) + world.m[3][1] + world.m[3][2];
    sum += static_cast<double>(r.position.x) + r.position.y + r.position.z;
  }
  return sum;
}

uint32_t RefMoveAndUpdate(RefFrame& frame) {
  for (RefFrameRecord& r : frame.records) r.position.y += kStep;
  return ReferencePass(frame);
}

double CheckedRefChecksum() {
  RefFrame frame;
  SetUpReference(frame);
  for (uint32_t pass = 0; pass < kCheckedPasses; ++pass) RefMoveAndUpdate(frame);
  return RefChecksum(frame);
}

void BM_ReferenceFramePass(benchmark::State& state) {
  RefFrame frame;
  SetUpReference(frame);
  uint64_t rebuilt = 0;
  for (auto _ : state) {
    rebuilt += RefMoveAndUpdate(frame);
    benchmark::DoNotOptimize(frame.records.data());
  }
  state.SetItemsProcessed(state.iterations() * kFrameInstances);
  state.counters["updated"] = kFrameInstances;
  state.counters["rebuilt"] = static_cast<double>(rebuilt) / static_cast<double>(state.iterations());
  state.counters["checksum"] = CheckedRefChecksum();
}
BENCHMARK(BM_ReferenceFramePass);

}  // namespace
