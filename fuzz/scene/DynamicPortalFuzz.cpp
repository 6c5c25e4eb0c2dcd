// Dynamic portals driven by the input over two small written groups (a harbour of two cells
// and a north quay of two): each step reads an operation byte and its operands, making
// portals of 0 to 69 vertices of any floats on any cell with any target and mode, opening,
// closing, retargeting and releasing them, switching cells, hanging groups beneath cells and
// querying points and spheres through the hangings; then both groups are torn down with
// their portals and targets.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/cells/SceneDynamicPortal.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "fuzz/LowBlock.h"
#include "tools/packer/units/CellGroupWriter.h"

namespace {

// Bounds the work for one input, since each step may walk portals or query both groups however
// long the input is.
constexpr uint32_t kMaxSteps = 256;
constexpr size_t kMaxPortals = 32;
// A byte modulo 70 gives 0 to 69, so counts on both sides of the accepted 3 to 64 come up: 0 to 2
// and 65 to 69.
constexpr uint32_t kMostVerticesTried = 70;

// Each layout is built once, on first use, and stays unmodified; every run works on copies of its
// bytes. The harbour's cells touch: quay spans x from -10 to 10, shed from 10 to 30.
const packer::ByteLayout& Layout(bool harbour) {
  static const packer::ByteLayout harbourLayout = [] {
    packer::CellGroupSource group{.name = "harbour"};
    group.cells.push_back({.name = "quay", .id = 101, .centre = {0, 0, 5}, .halfExtent = {10, 10, 5}});
    group.cells.push_back({.name = "shed", .id = 102, .centre = {20, 0, 5}, .halfExtent = {10, 10, 5}});
    return packer::LayOutCellGroup(group);
  }();
  static const packer::ByteLayout northLayout = [] {
    packer::CellGroupSource group{.name = "north_quay"};
    group.cells.push_back({.name = "pier", .id = 201, .centre = {-30, 0, 5}, .halfExtent = {20, 10, 5}});
    group.cells.push_back({.name = "steps", .id = 202, .centre = {-30, 30, 5}, .halfExtent = {20, 20, 5}});
    return packer::LayOutCellGroup(group);
  }();
  return harbour ? harbourLayout : northLayout;
}

// Reads operands in order and yields zeros once the input runs out, so a step cut short still
// completes. The member order matters, as the reader is built by aggregate initialisation.
struct Input {
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  float Float() {
    float value = 0.0f;
    if (at + sizeof value <= size) std::memcpy(&value, data + at, sizeof value);
    // Advances even when too few bytes remain: with 2 left the result is 0 and the position passes
    // the end, which is why the end tests compare by order, not equality.
    at += sizeof value;
    return value;
  }
  bool Done() const { return at >= size; }
  const uint8_t* data;
  size_t size;
  size_t at;
};

volatile float sink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The scene outlives each run, so the groups made below must be released before returning; their
  // blocks are locals that are destroyed at that point.
  static zyn::Scene* scene = new zyn::Scene(nullptr);
  fuzz::LowBlock harbourBytes(Layout(true).bytes.data(), Layout(true).bytes.size());
  fuzz::LowBlock northBytes(Layout(false).bytes.data(), Layout(false).bytes.size());
  Layout(true).FixUpPointers(harbourBytes.get());
  Layout(false).FixUpPointers(northBytes.get());
  // The flag has to match the block, because the record's size is taken from the layout and not
  // from the block.
  auto create = [&](const fuzz::LowBlock& block, bool harbour) {
    auto* record = reinterpret_cast<const zyn::SceneCellGroupRecord*>(block.get());
    zyn::SceneCellGroup* group = scene->CreateCellGroup(record, block.get(), Layout(harbour).bytes.size(), nullptr);
    if (group == nullptr) __builtin_trap();  // the writer's data always passes
    return group;
  };
  zyn::SceneCellGroup* groups[2] = {create(harbourBytes, true), create(northBytes, false)};
  // Indices 0 to 3 are the two groups' cells. Index 4 belongs to the scene's own exterior group,
  // so it is picked only as a target or parent, never to own portals or be switched.
  zyn::SceneCell* cells[5] = {groups[0]->GetCell(0), groups[0]->GetCell(1), groups[1]->GetCell(0), groups[1]->GetCell(1),
                              scene->GetCellGroup(zyn::SceneCellGroup::kExteriorGroup)->GetCell(0)};
  std::vector<zyn::SceneDynamicPortal*> portals;
  Input in{data, size, 0};
  // For example, byte 10 gives index 4, the exterior cell, and byte 11 gives 5, meaning null.
  auto cellOrNull = [&](uint8_t b) { return b % 6 == 5 ? nullptr : cells[b % 6]; };
  for (uint32_t step = 0; step < kMaxSteps && !in.Done(); ++step) {
    const uint8_t op = in.Byte();
    switch (op % 8) {
      case 0: {
        zyn::SceneCell* owner = cells[in.Byte() % 4];
        const uint32_t count = in.Byte() % kMostVerticesTried;
        std::vector<zyn::Vector4> vertices(count);
        // Braced initialisers evaluate left to right, so x, y and z follow input order. The bits
        // are taken raw, so NaN and infinities occur.
        for (zyn::Vector4& v : vertices) v = {in.Float(), in.Float(), in.Float(), 0.0f};
        zyn::SceneCell* target = cellOrNull(in.Byte());
        const auto mode = static_cast<int8_t>(in.Byte());
        zyn::SceneDynamicPortal* portal = owner->CreateDynamicPortal(target, vertices.data(), count, mode);
        // Creation must succeed exactly for 3 to 64 vertices, whatever their values, the target or
        // the mode.
        if ((portal != nullptr) != (count >= 3 && count <= 64)) __builtin_trap();
        if (portal != nullptr && portals.size() < kMaxPortals) {
          portals.push_back(portal);
        } else if (portal != nullptr) {
          // With 32 portals already held, the new one is released at once and not tracked.
          portal->Release();
        }
        break;
      }
      case 1:
        // The object expression is evaluated before the argument (since C++17), so the first byte
        // picks the portal and the second its state.
        if (!portals.empty()) portals[in.Byte() % portals.size()]->SetOpen((in.Byte() & 1) != 0);
        break;
      case 2:
        if (!portals.empty()) {
          zyn::SceneDynamicPortal* portal = portals[in.Byte() % portals.size()];
          portal->SetTargetCell(cellOrNull(in.Byte()));
        }
        break;
      case 3:
        if (!portals.empty()) {
          const size_t i = in.Byte() % portals.size();
          portals[i]->Release();
          // The last portal fills the gap, so no released pointer stays in the list for a later
          // step to pick.
          portals[i] = portals.back();
          portals.pop_back();
        }
        break;
      case 4:
        cells[in.Byte() % 4]->SetActive((in.Byte() & 1) != 0);
        break;
      case 5: {
        const zyn::Vector4 point{in.Float(), in.Float(), in.Float(), 0.0f};
        zyn::SceneCellGroup* group = groups[in.Byte() & 1];
        if (zyn::SceneCell* cell = group->FindCell(point, false)) sink = static_cast<float>(cell->GetId());
        zyn::BasicCullingVolume sphere{};
        sphere.kind = zyn::kVolumeSphere;
        sphere.sphere = {point.x, point.y, point.z, in.Float()};
        zyn::SceneCell* found[8];
        const uint32_t n = group->GetCellsFromVolume(sphere, found, 8, false);
        for (uint32_t i = 0; i < n; ++i) sink = static_cast<float>(found[i]->GetId());
        break;
      }
      case 6:
        // The parent is not filtered: a group may be offered one of its own cells, or each group a
        // cell of the other.
        groups[in.Byte() & 1]->SetParentCell(cellOrNull(in.Byte()));
        break;
      default: {
        const zyn::SceneCell* cell = cells[in.Byte() % 4];
        for (uint32_t i = 0; i < cell->GetPortalCount(); ++i) {
          uint32_t count = 0;
          const zyn::Vector4* vertices = cell->GetPortalVertices(i, &count);
          for (uint32_t v = 0; v < count; ++v) sink = vertices[v].x;
          sink = static_cast<float>(cell->GetPortalUserValue(i));
          if (const zyn::SceneCell* target = cell->GetPortalTarget(i)) sink = static_cast<float>(target->GetId());
        }
        break;
      }
    }
  }
  // Portals still in the list are not released one by one, and their pointers are not used from
  // here on.
  groups[1]->Release();
  groups[0]->Release();
  return 0;
}
