// Terrain node trees from the input placed in a cell, cut into node blocks, lit and unlit:
// a tree is either laid out level by level from fanout bytes (up to the 16-bit subtree
// limit, with chosen nodes' subtree sizes, child counts and payload flags then overwritten)
// or read raw from the input as 64-byte nodes. Each placement may carry a transform with a
// scale; then lights of every volume kind from the input's floats link to and unlink from the
// records, the cell links and unlinks its lights, and the records are removed again. A terrain
// group of a small written yard is attached and detached with a terrain resource whose words
// (kind, part count, shared placement count, its pointers) come from the input.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/render/terrain/RenderTerrain.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/terrain/SceneTerrainLights.h"
#include "engine/scene/terrain/SceneTerrainObjects.h"
#include "engine/scene/terrain/SceneTerrainResource.h"
#include "fuzz/LowBlock.h"
#include "tools/packer/units/CellGroupWriter.h"

namespace {

constexpr uint32_t kMaxSteps = 256;
constexpr uint32_t kMaxPlacements = 8;
constexpr uint32_t kMaxLevels = 8;
constexpr uint32_t kMaxOverrides = 16;
constexpr uint32_t kMaxRawNodes = 256;
constexpr uint32_t kLightPool = 80;
// AppendLevel casts a subtree's node count to uint16_t, so a larger tree would wrap; FittingLevels
// holds the root's count to this limit.
constexpr size_t kMaxTreeNodes = 0xFFFF;
constexpr size_t kPlacementObjectBytes = 16;

struct Input {
  // Bytes past the end read as 0, so a reader cut short still finishes with defined values.
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  float Float() {
    float value = 0.0f;
    // A float that would straddle the end reads as 0, yet the position still advances by four. It
    // can therefore pass size, which is why Byte and Done compare with < and >= rather than for
    // equality.
    if (at + sizeof value <= size) std::memcpy(&value, data + at, sizeof value);
    at += sizeof value;
    return value;
  }
  zyn::Vector4 Point() { return {Float(), Float(), Float(), 0.0f}; }
  bool Done() const { return at >= size; }
  const uint8_t* data;
  size_t size;
  size_t at;
};

class InputTerrain final : public zyn::CommonRenderTerrain {
 public:
  // Nothing to free here: the entry point's unique_ptr owns the terrain.
  void Release() override {}
  const void* GetNodeArray() const override { return nodes.empty() ? nullptr : nodes.data(); }
  uint32_t GetNodeCount() const override { return reportedCount; }
  void QueueLitDraw(zyn::IRenderTerrainInstance*, const zyn::TerrainDrawArgs&) override {}
  void CollectTriangles(zyn::IRenderTerrainInstance*, zyn::CapturedModel*, const void*) override {}
  std::vector<zyn::TerrainNode> nodes;
  // Kept apart from nodes.size() because ReadTree may report fewer nodes than the array holds.
  uint32_t reportedCount = 0;
};

class Objects final : public zyn::SceneTerrainObjects {
 public:
  zyn::IRenderTerrain* TerrainOf(const void* object) override {
    const auto it = terrains.find(object);
    return it != terrains.end() ? it->second : nullptr;
  }
  // Keyed by the placed object's address. The pointers are borrowed from the running input, so its
  // entries have to be erased before that input's terrains die.
  std::map<const void*, InputTerrain*> terrains;
};

class Lights final : public zyn::SceneTerrainLights {
 public:
  const zyn::BasicCullingVolume* ObjectLinkingVolume(zyn::SceneLight& light) override {
    // A light is known by its slot's address in handles, and the distance from the array's start
    // gives back its index. A negative distance turns into a huge size_t and fails the range check
    // below.
    const auto index = static_cast<size_t>(reinterpret_cast<int*>(&light) - handles);
    return index < kLightPool && linking[index] ? &volumes[index] : nullptr;
  }
  zyn::SceneLight* Handle(uint32_t i) { return reinterpret_cast<zyn::SceneLight*>(&handles[i]); }
  // The ints are never used as values; their addresses stand in for SceneLight pointers.
  int handles[kLightPool] = {};
  zyn::BasicCullingVolume volumes[kLightPool] = {};
  bool linking[kLightPool] = {};
};

void AppendLevel(std::vector<zyn::TerrainNode>& out, const uint8_t* fanouts, uint32_t levels, uint32_t level,
                 float centreX, float halfX) {
  // The node is addressed by index throughout, because the recursive calls grow the vector and may
  // move its storage, which would leave a reference dangling.
  const size_t at = out.size();
  out.emplace_back();
  out[at].box.axes[0] = {halfX, 0.0f, 0.0f, 0.0f};
  out[at].box.axes[1] = {0.0f, 1.0f, 0.0f, 0.0f};
  out[at].box.axes[2] = {0.0f, 0.0f, 1.0f, 0.0f};
  out[at].box.centre = {centreX, 0.0f, 0.0f, 0.0f};
  // A node is a leaf below the last level, or earlier where a level's fanout byte is 0.
  const uint32_t children = level < levels ? fanouts[level] : 0;
  const float childHalf = children != 0 ? halfX / static_cast<float>(children) : 0.0f;
  for (uint32_t c = 0; c < children; ++c) {
    // Children split the parent's x extent evenly. With centre 0, half extent 8 and two children,
    // childHalf is 4 and the centres are -8 + 1 * 4 = -4 and -8 + 3 * 4 = 4.
    AppendLevel(out, fanouts, levels, level + 1, centreX - halfX + static_cast<float>(2 * c + 1) * childHalf, childHalf);
  }
  // Packed after the recursion, when everything appended since this node is its subtree, itself
  // included. A leaf gets size 1, no children and the payload flag.
  out[at].SetPacking(static_cast<uint16_t>(out.size() - at), static_cast<uint8_t>(children), children == 0);
}

/// Fanouts cut back level by level until the whole tree fits the 16-bit subtree size.
uint32_t FittingLevels(uint8_t* fanouts, uint32_t levels) {
  size_t nodes = 1, width = 1;
  for (uint32_t l = 0; l < levels; ++l) {
    // Returns the number of leading levels that fit and leaves the fanouts alone. For 255, 255, 2
    // the totals are 256, then 65281; a third level would add 130050, so the answer is 2. A zero
    // fanout makes the width 0, and the levels after it add nothing.
    if (width * fanouts[l] + nodes > kMaxTreeNodes) return l;
    width *= fanouts[l];
    nodes += width;
  }
  return levels;
}

void ReadTree(Input& in, InputTerrain* terrain) {
  if ((in.Byte() & 1) == 0) {
    uint8_t fanouts[kMaxLevels];
    const uint32_t wanted = in.Byte() % (kMaxLevels + 1);
    for (uint32_t l = 0; l < wanted; ++l) fanouts[l] = in.Byte();
    AppendLevel(terrain->nodes, fanouts, FittingLevels(fanouts, wanted), 0, 0.0f, in.Float());
    const uint32_t overrides = in.Byte() % (kMaxOverrides + 1);
    for (uint32_t o = 0; o < overrides; ++o) {
      // The modulo needs a node to exist, and AppendLevel has always added at least the root. The
      // same node may be picked again, in which case the later override stands.
      zyn::TerrainNode& node = terrain->nodes[in.Word() % terrain->nodes.size()];
      node.SetPacking(in.Word(), in.Byte(), (in.Byte() & 1) != 0);
    }
  } else {
    const uint32_t count = in.Byte() % (kMaxRawNodes + 1);
    // A count of zero leaves the array empty, so GetNodeArray returns null and the reported count
    // is 0.
    terrain->nodes.resize(count);
    for (zyn::TerrainNode& node : terrain->nodes) {
      uint8_t bytes[sizeof(zyn::TerrainNode)] = {};
      for (uint8_t& b : bytes) b = in.Byte();
      std::memcpy(&node, bytes, sizeof bytes);
    }
  }
  // The terrain may report fewer nodes than its array holds, never more.
  const uint32_t held = static_cast<uint32_t>(terrain->nodes.size());
  const uint32_t claimed = in.Byte();
  // The lower half of the byte range reports the true count. Otherwise the result lies in 1..held:
  // with 10 nodes, 203 gives 10 - 3 = 7 and 200 gives 10. Testing held for zero first keeps the
  // modulo from dividing by zero.
  terrain->reportedCount = claimed < 128 || held == 0 ? held : held - claimed % held;
}

// Floats near kLargestRadius are 1/1024 apart, so adding this much to the largest first radius
// still gives a strictly larger second one.
constexpr float kLeastWidening = 1.0f / 64;
constexpr float kLargestRadius = 1.0e4f;

/// The value within [least, kLargestRadius]; NaN gives least.
float Clamped(float value, float least) { return value >= least ? std::fmin(value, kLargestRadius) : least; }

/// Each coordinate within the light's reach; NaN gives 0.
zyn::Vector4 Finite(const zyn::Vector4& v) {
  // NaN is caught by x == x because fmin and fmax return their other argument for it, which would
  // yield the upper limit instead of 0. Infinities end up at the limits.
  const auto one = [](float x) { return x == x ? std::fmax(-kLargestRadius, std::fmin(x, kLargestRadius)) : 0.0f; };
  return {one(v.x), one(v.y), one(v.z), 0.0f};
}

/// A unit axis along the input's direction, or x when it has none.
zyn::Vector4 UnitAxis(const zyn::Vector4& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // The negated comparison catches NaN as well as zero. The finite check is for large components:
  // 1e30 squared overflows a float, and dividing by an infinite length would give a zero axis.
  if (!(length > 0.0f) || !std::isfinite(length)) return {1.0f, 0.0f, 0.0f, 0.0f};
  return {v.x / length, v.y / length, v.z / length, 0.0f};
}

zyn::BasicCullingVolume ReadVolume(Input& in) {
  zyn::BasicCullingVolume volume{};
  switch (in.Byte() % 4) {
    case 0:
      volume.kind = zyn::kVolumeSphere;
      volume.sphere = Finite(in.Point());
      // The radius shares the vector with the centre, so it is set after Finite, which writes 0 to
      // w.
      volume.sphere.w = Clamped(in.Float(), 0.0f);
      break;
    case 1: {
      // Lights are the engine's own: finite ends apart and radii that widen, as a cone's must.
      const zyn::Vector4 start = Finite(in.Point());
      zyn::Vector4 end = Finite(in.Point());
      // Compared after Finite, so two NaN points have already become the same zero point.
      // Exhausted input also gives equal ends. The step of 1 still changes x at the largest
      // coordinate, 10000.
      if (end.x == start.x && end.y == start.y && end.z == start.z) end.x += 1.0f;
      const float r0 = Clamped(in.Float(), 0.0f), widening = Clamped(in.Float(), kLeastWidening);
      volume.SetCone(start, end, r0, r0 + widening);
      break;
    }
    case 2:
      volume.kind = zyn::kVolumeCapsule;
      volume.capsule.p = Finite(in.Point());
      volume.capsule.u = UnitAxis(in.Point());
      volume.capsule.radius = Clamped(in.Float(), 0.0f);
      volume.capsule.length = Clamped(in.Float(), 0.0f);
      break;
    default:
      volume.kind = zyn::kVolumeOrientedBox;
      // Unlike the other kinds, the box takes its floats unfiltered, so NaN, infinite, skewed or
      // zero axes can occur.
      for (zyn::Vector4& axis : volume.box.axes) axis = in.Point();
      volume.box.centre = in.Point();
      break;
  }
  return volume;
}

constexpr uint32_t kYardTerrainId = 77;
constexpr uint32_t kDesignDataSection = 7;
constexpr uint32_t kMostSharedPlacements = 8;

/// A yard of two cells whose first takes its instance placement's transform from the
/// group's one terrain group.
const packer::ByteLayout& YardLayout() {
  // Built once and kept const; pointers are fixed up in each call's own block, so the layout can
  // be reused.
  static const packer::ByteLayout layout = [] {
    packer::CellGroupSource group{.name = "yard"};
    packer::CellGroupCellSource quay{.name = "quay", .id = 301, .centre = {0, 0, 0}, .halfExtent = {10, 10, 5}};
    quay.instancePlacements = {{.words = {9, 0, 0}}};
    quay.terrainGroup = 0;
    group.cells = {quay, {.name = "shed", .id = 302, .centre = {20, 0, 0}, .halfExtent = {10, 10, 5}}};
    group.terrainGroups = {{.resourceId = kYardTerrainId, .renderValues = {0.5f, 2.0f}}};
    return packer::LayOutCellGroup(group);
  }();
  return layout;
}

/// The terrain resource's words from the input: the pointers may leave its block, the shared
/// count may exceed the placements it holds; the placements name the given objects.
void WriteResource(Input& in, zyn::DTPDataSection& designData, const std::vector<void*>& objects) {
  const uint32_t held = in.Byte() % (kMostSharedPlacements + 1);
  // The block holds the resource head, then the part table, then the placements, with no gaps; the
  // pointers below are computed from the same order.
  const auto size = static_cast<uint32_t>(sizeof(zyn::SceneTerrainResource) + sizeof(zyn::SceneTerrainPartTable) +
                                          held * sizeof(zyn::SceneCellPlacement));
  // The data section outlives a call, so a resource from an earlier one may still hold this id
  // with another size.
  if (designData.Has(kYardTerrainId)) designData.ReleaseResource(static_cast<zyn::ResolveHandle>(kYardTerrainId));
  bool existed = false;
  designData.AllocateTyped(kYardTerrainId, 0, 0, size, &existed);
  auto* bytes = static_cast<uint8_t*>(designData.GetData(static_cast<zyn::ResolveHandle>(kYardTerrainId)));
  // Fields not set below stay zero, including the part table when the function returns early.
  std::memset(bytes, 0, size);
  auto* head = reinterpret_cast<zyn::SceneTerrainResource*>(bytes);
  auto* parts = reinterpret_cast<zyn::SceneTerrainPartTable*>(bytes + sizeof *head);
  auto* shared = reinterpret_cast<zyn::SceneCellPlacement*>(bytes + sizeof *head + sizeof *parts);
  // The resource's pointers are 32-bit words, so the block's address has to fit in 32 bits for
  // them to lead back to it.
  const auto base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes));
  head->kind = in.Byte() % 3;
  head->reserved12 = in.Byte() & 1;
  const uint16_t partsAt = in.Word();
  // Half of the word's range selects the table right behind the head; the rest gives an address at
  // least 0x8000 bytes past the base.
  head->parts = zyn::Ptr32<zyn::SceneTerrainPartTable>::FromWord(partsAt < 0x8000 ? base + sizeof *head : base + partsAt);
  if (partsAt >= 0x8000) return;  // the table lies elsewhere: nothing more of it is written
  parts->partCount = in.Byte() % 5;
  // Either the true count or an arbitrary 16-bit one, which can run far past the placements
  // written.
  parts->sharedPlacementCount = (in.Byte() & 1) != 0 ? held : in.Word();
  const uint16_t placementsAt = in.Word();
  parts->sharedPlacements = zyn::Ptr32<zyn::SceneCellPlacement>::FromWord(
      placementsAt < 0x8000 ? base + static_cast<uint32_t>(sizeof *head + sizeof *parts) : base + placementsAt);
  for (uint32_t i = 0; i < held; ++i) {
    // Several placements may name the same object, and with no objects made yet they hold null.
    shared[i].object = objects.empty() ? nullptr : objects[in.Byte() % objects.size()];
    shared[i].words[0] = in.Byte() & 1;
  }
  designData.Construct(static_cast<zyn::ResolveHandle>(kYardTerrainId), zyn::ResolveSectionRecord{});
}

/// Attaches, lights, shifts and detaches the yard's terrain group, then tears the yard down.
void AttachYardTerrain(Input& in, zyn::Scene& scene, zyn::DTPDataSection& designData, const std::vector<void*>& objects,
                       Lights& lights) {
  const packer::ByteLayout& layout = YardLayout();
  fuzz::LowBlock block(layout.bytes.data(), layout.bytes.size());
  layout.FixUpPointers(block.get());
  // The resource has to be in the section before the attach below, since the yard's terrain group
  // names it by id.
  WriteResource(in, designData, objects);
  auto* record = reinterpret_cast<zyn::SceneCellGroupRecord*>(block.get());
  zyn::SceneCellGroup* yard = scene.CreateCellGroup(record, block.get(), layout.bytes.size(), nullptr);
  if (yard == nullptr) __builtin_trap();  // the writer's data always passes
  // The entry lies inside block, which lives until this function returns, so it can still be read
  // after the yard is released.
  zyn::SceneTerrainGroupEntry* entry = record->terrainGroups->entries.Get()[0].Get();
  // Attach and detach are chosen independently, so a detach may come without an attach, and
  // Release may meet a group that is still attached.
  if ((in.Byte() & 1) != 0) yard->AttachTerrainGroup(entry);
  for (uint32_t c = 0; c < yard->GetCellCount(); ++c) yard->GetCell(c)->LinkLightToTerrain(lights.Handle(in.Byte() % kLightPool));
  yard->ShiftOrigin({in.Float(), 0.0f, 0.0f, 0.0f});
  if ((in.Byte() & 1) != 0) yard->DetachTerrainGroup(entry);
  yard->Release();
  if (entry->sharedData.Get() != nullptr) __builtin_trap();  // the entry must forget what went
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zyn::Scene* scene = new zyn::Scene(nullptr);
  static Objects objects;
  static Lights lights;
  // Declared after the objects they install: statics are destroyed in reverse order, so the
  // services go before what they refer to.
  static zyn::ScopedService<zyn::SceneTerrainObjects> useObjects(zyn::SceneTerrainObjectsSlot(), objects);
  static zyn::ScopedService<zyn::SceneTerrainLights> useLights(zyn::SceneTerrainLightsSlot(), lights);
  static zyn::DTPDataSection designData;
  // Initialising a static runs the comma expression once, so the section is installed on the first
  // call and not again.
  static const bool designDataInstalled = (zyn::SetResolveSection(kDesignDataSection, &designData), true);
  (void)designDataInstalled;
  // The scene is kept across calls and this cell with it, so whatever an input places here must be
  // removed before the call ends.
  zyn::SceneCellGroup* group = scene->GetCellGroup(zyn::SceneCellGroup::kGlobalGroup);
  zyn::SceneCell* cell = group->GetCell(0);

  // Held by unique_ptr so that addresses handed to the cell and the object map stay valid as the
  // vectors grow.
  std::vector<std::unique_ptr<InputTerrain>> terrains;
  std::vector<std::unique_ptr<fuzz::LowBlock>> placedObjects;
  const uint8_t zeros[kPlacementObjectBytes] = {};
  Input in{data, size, 0};
  for (uint32_t step = 0; step < kMaxSteps && !in.Done(); ++step) {
    switch (in.Byte() % 7) {
      case 0: {
        // Counts objects made by this input, not those still placed; a removal does not free a
        // slot.
        if (placedObjects.size() == kMaxPlacements) break;
        terrains.push_back(std::make_unique<InputTerrain>());
        ReadTree(in, terrains.back().get());
        placedObjects.push_back(std::make_unique<fuzz::LowBlock>(zeros, sizeof zeros));
        // Registered before the placement is added, so that TerrainOf can already find the
        // object's terrain.
        objects.terrains[placedObjects.back()->get()] = terrains.back().get();
        zyn::SceneCellPlacement entry{};
        entry.object = placedObjects.back()->get();
        entry.words[0] = in.Byte() & 1;
        zyn::ScenePlacementTransform transform;
        for (auto& row : transform.effective.m) {
          for (float& value : row) value = in.Float();
        }
        transform.placement = transform.effective;
        transform.scale = in.Point();
        transform.hasScale = (in.Byte() & 1) != 0;
        // The transform's floats were consumed whether or not it is passed, so this choice does
        // not shift how later bytes are read.
        zyn::SceneTerrainInstance& record = cell->AddPlacement(entry, (in.Byte() & 1) != 0 ? &transform : nullptr, group);
        // A record must keep one mask per reported node and stay within its block limit, whatever
        // sizes the nodes claim.
        if (record.masks.size() != record.nodeCount || record.blocks.size() > zyn::SceneTerrainInstance::kMaxBlocks) {
          __builtin_trap();
        }
        break;
      }
      case 1: {
        const uint32_t i = in.Byte() % kLightPool;
        // The light may already be linked somewhere, so later links can use a different volume
        // from earlier ones.
        lights.volumes[i] = ReadVolume(in);
        lights.linking[i] = (in.Byte() & 3) != 0;
        break;
      }
      case 2:
        if (cell->GetPlacedObjectCount() != 0) {
          zyn::SceneTerrainInstance& record = cell->GetPlacedObject(in.Byte() % cell->GetPlacedObjectCount());
          const uint32_t i = in.Byte() % kLightPool;
          // The volume is handed over directly, so a light whose linking flag is off is linked
          // here too. With 80 handles to choose from, repeats are possible.
          record.LinkLight(lights.Handle(i), lights.volumes[i], (in.Byte() & 1) != 0);
          if (record.lights.size() > zyn::SceneTerrainInstance::kMaxLights) __builtin_trap();
        }
        break;
      case 3:
        if (cell->GetPlacedObjectCount() != 0) {
          // The chosen light need not be linked to this record.
          cell->GetPlacedObject(in.Byte() % cell->GetPlacedObjectCount()).UnlinkLight(lights.Handle(in.Byte() % kLightPool));
        }
        break;
      case 4: {
        zyn::SceneLight* light = lights.Handle(in.Byte() % kLightPool);
        if ((in.Byte() & 1) != 0) {
          cell->LinkLightToTerrain(light);
        } else {
          cell->UnlinkLightFromTerrain(light);
        }
        break;
      }
      case 5:
        // The object may already have been removed by an earlier step, so removing an absent
        // placement is exercised too.
        if (!placedObjects.empty()) cell->RemovePlacement(placedObjects[in.Byte() % placedObjects.size()]->get());
        break;
      default: {
        std::vector<void*> objects;
        // Includes objects no longer placed in the cell; their blocks and terrains live until the
        // call ends, so the yard can still name them.
        for (const auto& object : placedObjects) objects.push_back(object->get());
        AttachYardTerrain(in, *scene, designData, objects, lights);
        break;
      }
    }
  }
  for (const auto& object : placedObjects) {
    // Repeated until nothing is left to remove, because the cell outlives the objects and terrains
    // freed on return.
    while (cell->RemovePlacement(object->get())) {
    }
    // Erased once the placements are gone. The map is static, so a leftover entry would point at a
    // dead terrain, and a later block could reuse the same address.
    objects.terrains.erase(object->get());
  }
  return 0;
}
