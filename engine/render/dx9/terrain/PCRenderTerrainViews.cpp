// The per-view walk of a terrain: visible nodes' batches go to the material and sorted
// lists, lit nodes' shadow casters to the light list, then each list becomes terrain
// drawables in the view's pass lists and the lights' caster lists; a second walk makes the
// per-light drawables in the lights' own pass lists when the device draws light passes. A
// light whose lists hold the casters' pass takes its shadow casters there alone.
#include <cstring>
#include <iterator>
#include <new>

#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCDrawableMaterials.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/lights/PCShadowTiles.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/terrain/PCRenderTerrain.h"
#include "engine/render/dx9/terrain/PCTerrainView.h"
#include "engine/render/dx9/terrain/PCTerrainWorkLists.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/scene/IRenderScene.h"

namespace zyn {

namespace {

/// Passes drawn over the batches of every run that shares a draw order.
constexpr uint32_t kGatheredPasses = 0x80C1;
/// Passes of sorted drawables that read a light set.
constexpr uint32_t kSortedLitPasses = 0x408;
// The near bit sits at 19 in both the sorted and the material keys, so AddToScene can read it from
// either. In a material key it falls between the sort key at bits 9 to 18 and the node at bit 20
// and up.
constexpr uint32_t kNearKey = 0x80000;
constexpr uint32_t kLodKeyShift = 20;
// A sorted entry's key is the LOD level from bit 20, the near flag at 19 and the node below, so a
// node index has to fit in 19 bits. Level 2, near, node 5 gives 0x280005.
constexpr uint32_t kNodeKeyMask = 0x7FFFF;
constexpr uint32_t kMaterialNodeShift = 11;
constexpr uint32_t kMaterialKeyMask = 0x7FFFFF;
constexpr uint32_t kMaterialKeyShift = 9;
// Light list keys hold the group's sort key in bits 0 to 9, the light number in 10 to 15, the
// split field in 16 to 19 and the draw order from 20. The sort key must stay below 1024 to keep
// clear of the light number.
constexpr uint32_t kLightKeyShift = 10;
constexpr uint32_t kLightNumberMask = 63;
constexpr uint32_t kShadowOrderShift = 4;
constexpr uint32_t kShadowSplitShift = 6;
constexpr uint32_t kCasterSplitShift = 16;
constexpr uint32_t kSplitFieldMask = 0xF;
constexpr uint32_t kSplitFieldBits = 4;
constexpr uint32_t kCullBase = 4;
constexpr uint16_t kDrawableGroupFlag = 0x400;
constexpr uint32_t kMaskBits = 64;
// CastsThroughPassLists tests the caster pass once as a mask and once as a pass id, so the two
// constants have to name the same pass.
static_assert(PCRenderTerrain::kShadowCasterPasses == 1u << kShadowCasterPassId);

}  // namespace

/// One view's walk over one terrain.
class PCTerrainViewWalk {
 public:
  // The walk keeps references, and the drawables it makes store the addresses of the view and of
  // the terrain's buffers, so both must outlive those drawables. The work lists come from a shared
  // getter and hold nothing usable until Run calls Begin.
  PCTerrainViewWalk(PCRenderTerrain& terrain, const PCTerrainView& view)
      : t_(terrain), view_(view), lists_(GetTerrainWorkLists()) {}

  PCTerrainViewCounts Run();

 private:
  const PCTerrainNodeView& NodeView(uint32_t node) const {
    static const PCTerrainNodeView kOutside{};
    return view_.nodes != nullptr && node < view_.nodeCount ? view_.nodes[node] : kOutside;
  }
  static bool Reached(const PCTerrainNodeView& node) { return (node.lightMasks[0] | node.lightMasks[1]) != 0; }
  // Level 0 has full weight, and level n reads lodWeights[n - 1]. A level the view gives no weight
  // for answers 0, which makes Drawn reject its batches: with one weight, level 1 reads it and
  // level 2 gets 0.
  float LodWeight(uint32_t level) const {
    if (level == 0) return 1.0f;
    return view_.lodWeights != nullptr && level <= view_.lodWeightCount ? view_.lodWeights[level - 1] : 0.0f;
  }
  const PCTerrainRenderRecord& Record(uint32_t group) const { return t_.GroupRecord(view_, group); }
  /// The material the group draws with in this view: its render record's (null: none of
  /// this device).
  const PCMaterial* MaterialOf(uint32_t group) const {
    const MaterialInstance* instance = Record(group).material;
    return instance != nullptr ? instance->material : nullptr;
  }
  /// The batch's group when the view draws it: weight not 0, below the limit, not left out
  /// for this kind of view and with a material of this device.
  bool Drawn(const TerrainBatch& batch, bool checkViewKind) const;
  template <typename Each>
  void EachLight(const PCTerrainNodeView& node, Each each) const;
  /// The light's shadow casters go to its own pass lists (the per-light walk) rather than
  /// to its caster lists.
  bool CastsThroughPassLists(const PCTerrainViewLight& light) const {
    // AddLightEntries skips a light that passes this test and PerLightWalk queues its casters, so
    // the light does not get them twice. The caster bit in lightPassMask also guarantees that Run
    // starts that second walk.
    return (view_.lightPassMask & PCRenderTerrain::kShadowCasterPasses) != 0 && light.passLists != nullptr &&
           light.passLists->HasPass(kShadowCasterPassId);
  }
  const LightSet* NodeLightSet(const PCTerrainNodeView& node);
  uint32_t LightSetNumber(const LightSet* set);
  void VisibleNode(uint32_t node);
  void AddLightEntries(uint32_t node);
  void LightOnlySubtree(uint32_t node);
  PCTerrainDrawable* MakeDrawable(const TerrainDrawEntry* entries, uint32_t count, float weight,
                                  const LightSet* lightSet);
  /// Into the view's scene with the near flag of the entry's key.
  void AddToScene(PCTerrainDrawable* drawable, uint32_t passMask, uint32_t key);
  void EmitMaterialList();
  void EmitSortedList();
  void EmitShadowList();
  void PerLightWalk();

  PCRenderTerrain& t_;
  const PCTerrainView& view_;
  PCTerrainWorkLists& lists_;
  PCTerrainViewCounts counts_;
  bool reflection_ = false;
  bool considerLights_ = false;
  uint32_t cull_ = 0;
  // The masks NodeLightSet last interned and the set it got, so consecutive nodes reached by the
  // same lights skip the manager. A null set is not reused; the next node asks again.
  uint64_t lastMasks_[2] = {0, 0};
  const LightSet* lastSet_ = nullptr;
  // The view's numbered light sets, number = index + 1.
  const LightSet* numbered_[1u << kMaterialKeyShift] = {};
  uint32_t numberedCount_ = 0;
};

bool PCTerrainViewWalk::Drawn(const TerrainBatch& batch, bool checkViewKind) const {
  // The group limit is tested before MaterialOf, which uses the group as an index. Callers rely on
  // the material test too: after Drawn succeeds they dereference MaterialOf without checking it.
  if (LodWeight(batch.lodLevel) == 0.0f || batch.group >= t_.groupLimit_ || MaterialOf(batch.group) == nullptr) {
    return false;
  }
  if (!checkViewKind) return true;
  // Which flag excludes the group depends on the view: reflection views test 0x100, others 0x200.
  // The per-light walk passes false for checkViewKind and ignores both.
  const uint16_t excluded = reflection_ ? PCRenderTerrain::kNotInReflections : PCRenderTerrain::kNotInOtherViews;
  return (t_.groups_[batch.group].flags & excluded) == 0;
}

template <typename Each>
void PCTerrainViewWalk::EachLight(const PCTerrainNodeView& node, Each each) const {
  for (uint32_t word = 0; word < 2; ++word) {
    // Clearing the lowest set bit each round visits lights in ascending index; bit 3 of word 1 is
    // light 67. Bits past the view's light count, or for a light without a frame record, are
    // passed over, so a callback may use light.record unchecked.
    for (uint64_t bits = node.lightMasks[word]; bits != 0; bits &= bits - 1) {
      const uint32_t index = word * kMaskBits + static_cast<uint32_t>(__builtin_ctzll(bits));
      if (view_.lights != nullptr && index < view_.lightCount && view_.lights[index].record != nullptr) {
        each(index, view_.lights[index]);
      }
    }
  }
}

const LightSet* PCTerrainViewWalk::NodeLightSet(const PCTerrainNodeView& node) {
  if (!Reached(node)) return nullptr;
  if (lastSet_ != nullptr && node.lightMasks[0] == lastMasks_[0] && node.lightMasks[1] == lastMasks_[1]) {
    return lastSet_;
  }
  LightFrameRecord* records[PCTerrainView::kMaxLights];
  uint32_t count = 0;
  EachLight(node, [&](uint32_t, const PCTerrainViewLight& light) { records[count++] = light.record; });
  lastMasks_[0] = node.lightMasks[0];
  lastMasks_[1] = node.lightMasks[1];
  // The interned set keeps the first 16 lights in its order and marks them used this frame.
  lastSet_ = view_.lightManager != nullptr ? view_.lightManager->InternLightSet(records, count, 0, 0) : nullptr;
  return lastSet_;
}

uint32_t PCTerrainViewWalk::LightSetNumber(const LightSet* set) {
  // Number 0 stands for no light set, so real sets start at 1 and the highest number handed out is
  // 511, which just fits under the sort key at bit 9.
  if (set == nullptr) return 0;
  for (uint32_t i = 0; i < numberedCount_; ++i) {
    if (numbered_[i] == set) return i + 1;
  }
  // Past the key's nine bits sets share the last number; their runs still split by set.
  if (numberedCount_ + 1 >= std::size(numbered_)) return numberedCount_;
  numbered_[numberedCount_++] = set;
  ++counts_.lightSets;
  return numberedCount_;
}

void PCTerrainViewWalk::VisibleNode(uint32_t node) {
  uint32_t count = 0;
  const TerrainBatch* batches = t_.GetBatches(node, &count);
  if (count == 0) return;
  const PCTerrainNodeView& nodeView = NodeView(node);
  const LightSet* nodeSet = NodeLightSet(nodeView);
  const uint32_t near = (nodeView.flags & PCTerrainNodeView::kNear) != 0 ? kNearKey : 0;
  for (uint32_t b = 0; b < count; ++b) {
    const TerrainBatch& batch = batches[b];
    if (!Drawn(batch, true)) continue;
    const float weight = LodWeight(batch.lodLevel);
    const PCMaterial& material = *MaterialOf(batch.group);
    // A pass is drawn when the material offers it at this weight, the group allows it and the view
    // asks for it.
    const uint32_t passes = material.GetPassMaskFor(weight) & t_.groups_[batch.group].passMask & view_.viewPassMask;
    if (passes == 0) continue;
    const bool lit = (MaterialSlotTwoFlags(&material) & kMaterialLit) != 0;
    // An unlit material takes no set, so its batches are not split into separate runs by the
    // lights that reach their nodes.
    const LightSet* set = lit ? nodeSet : nullptr;
    // Below full weight all passes go to the sorted list, because its drawables carry their own
    // LOD weight while those of the material list are made with weight 1. With passes 0x41 and
    // sortedPassMask 0x40, weight 1 sorts 0x40 and leaves 0x01; weight 0.5 sorts 0x41.
    const uint32_t sortedPasses = weight >= 1.0f ? passes & view_.sortedPassMask : passes;
    if (sortedPasses != 0) {
      lists_.sorted.Add({&batch, set, sortedPasses, (uint32_t{batch.lodLevel} << kLodKeyShift) | near | node});
    }
    const uint32_t rest = passes & ~sortedPasses;
    if (rest != 0) {
      // The mask keeps the low 12 bits of the node, so node 4096 orders like node 0. Sort key 5
      // and node 3 give order 0x1805; shifted by 9, with light set 2 and the near flag, the key is
      // 0x380A02.
      const uint32_t order = (Record(batch.group).sortKey | (node << kMaterialNodeShift)) & kMaterialKeyMask;
      lists_.material.Add({&batch, set, rest, (order << kMaterialKeyShift) | LightSetNumber(set) | near});
    }
  }
}

void PCTerrainViewWalk::AddLightEntries(uint32_t node) {
  uint32_t count = 0;
  const TerrainBatch* batches = t_.GetBatches(node, &count);
  const PCTerrainNodeView& nodeView = NodeView(node);
  const uint32_t splitValue = nodeView.splitWord >> PCTerrainNodeView::kSplitShift;
  for (uint32_t b = 0; b < count; ++b) {
    const TerrainBatch& batch = batches[b];
    if (!Drawn(batch, true)) continue;
    const TerrainBlockGroup& group = t_.groups_[batch.group];
    // Casters use the full pass mask whatever their LOD weight, and EmitShadowList draws them with
    // weight 1; a weight of 0 has already been rejected by Drawn.
    const uint32_t mask = MaterialOf(batch.group)->GetFullPassMask() & group.passMask & view_.viewPassMask;
    // Only shadow casters become drawables of the light list.
    if ((mask & PCRenderTerrain::kShadowCasterPasses) == 0) continue;
    const uint32_t splits = ((group.flags >> PCRenderTerrain::kSplitCountShift) & PCRenderTerrain::kSplitCountMask) + 1;
    // Keeps the top bits of the four-bit field, one per split: 1 split gives 0x8, 2 give 0xC, 3
    // give 0xE and 4 give 0xF.
    const uint32_t splitBits = (kSplitFieldMask << (kSplitFieldBits - splits)) & kSplitFieldMask;
    const PCTerrainRenderRecord& record = Record(batch.group);
    EachLight(nodeView, [&](uint32_t index, const PCTerrainViewLight& light) {
      if (CastsThroughPassLists(light)) return;
      const uint32_t split =
          (splitValue & splitBits & light.splitMask) | (uint32_t{record.drawOrder} << kShadowOrderShift);
      // For sort key 5, light 2, split bits 0xC and draw order 1, split is 0x1C and the key
      // 0x1C0805. EmitShadowList gets 0xC back by shifting right 16 and masking with 0xF.
      const uint32_t key =
          record.sortKey | (((split << kShadowSplitShift) | (index & kLightNumberMask)) << kLightKeyShift);
      // The entry holds the address of the view's light, which EmitShadowList casts back to
      // PCTerrainViewLight. In the material and sorted lists the same field holds a LightSet.
      lists_.light.Add({&batch, &light, mask, key});
    });
  }
}

void PCTerrainViewWalk::LightOnlySubtree(uint32_t node) {
  const uint32_t end = node + t_.NodeSubtree(node);
  for (uint32_t n = node; n < end;) {
    if (!considerLights_ || !Reached(NodeView(n))) {
      // Nodes lie parent first, and a subtree size counts the node itself, so adding it lands on
      // the next node outside the subtree. An unreached node ends the search below it, which
      // relies on a parent's light masks covering its children's. With considerLights_ false the
      // first step already reaches the end.
      n += t_.NodeSubtree(n);
      continue;
    }
    AddLightEntries(n);
    ++n;
  }
}

void PCTerrainViewWalk::AddToScene(PCTerrainDrawable* drawable, uint32_t passMask, uint32_t key) {
  // Near nodes draw in the near depth slice, and go to the scene's first child as well.
  drawable->nearLayer = (key & kNearKey) != 0;
  view_.scene->AddDrawable(drawable, passMask, drawable->nearLayer);
}

PCTerrainDrawable* PCTerrainViewWalk::MakeDrawable(const TerrainDrawEntry* entries, uint32_t count, float weight,
                                                   const LightSet* lightSet) {
  PCRenderDevice& device = *t_.device_;
  void* memory = device.AllocFrame(sizeof(PCTerrainDrawable), 0);
  auto* batches = static_cast<const PCTerrainBatch**>(device.AllocFrame(sizeof(PCTerrainBatch*) * count, 0));
  // Either allocation may fail; callers then drop this drawable and carry on with the next run.
  // Nothing here frees the memory, since both blocks belong to the device's frame allocator.
  if (memory == nullptr || batches == nullptr) return nullptr;
  // The entry's offset in batches_ also indexes drawBatches_, so entries must point into the
  // terrain's own copied array and the two arrays must keep the same order.
  for (uint32_t i = 0; i < count; ++i) batches[i] = &t_.drawBatches_[entries[i].batch - t_.batches_.get()];
  // The first entry speaks for the whole run: its group supplies the material, render record,
  // vertex buffer and flags. Callers must therefore pass at least one entry and put only batches
  // with the same vertex buffer together.
  const uint32_t groupIndex = entries[0].batch->group;
  const TerrainBlockGroup& group = t_.groups_[groupIndex];
  const PCTerrainRenderRecord& record = Record(groupIndex);
  const uint32_t slotTwo = MaterialSlotTwoFlags(MaterialOf(groupIndex));
  auto* drawable = new (memory) PCTerrainDrawable;
  drawable->type = static_cast<uint16_t>(device.GetDrawableTypes().terrain);
  drawable->drawFlags =
      static_cast<uint16_t>(((slotTwo & kMaterialDrawFlag) != 0 ? kDrawableMaterialFlag : 0) |
                            ((group.flags & TerrainBlockGroup::kMarksDrawables) != 0 ? kDrawableGroupFlag : 0));
  drawable->device = &device;
  drawable->view = &view_;
  drawable->group = &group;
  drawable->vertexBufferIndex = group.vertexBuffer;
  drawable->renderRecord = &record;
  drawable->batches = batches;
  drawable->batchCount = count;
  drawable->cullFlags = cull_ | kCullBase;
  drawable->lodWeight = weight;
  drawable->viewMatrices = view_.viewMatrices;
  drawable->viewWord = view_.viewWord;
  drawable->sharedBlock = (slotTwo & kMaterialReadsSharedBlock) != 0 ? view_.lightEnvironment : nullptr;
  drawable->lightSet = lightSet;
  drawable->terrain = &t_.buffers_;
  if (const MaterialInstance* instance = record.material; instance != nullptr && instance->material != nullptr) {
    instance->material->TouchTextures(instance->textures.overrides, instance->overrideMask);
  }
  return drawable;
}

// Makes two kinds of drawable from the sorted list. Each run of one group and light set gets its
// own for the passes outside kGatheredPasses, while the gathered passes wait and are drawn once
// over neighbouring runs with equal gather keys. Runs with masks 0x43 and 0x41 give one drawable
// for pass bit 0x02 and one shared drawable for 0x41.
void PCTerrainViewWalk::EmitMaterialList() {
  PCTerrainWorkList& list = lists_.material;
  lists_.Sort(list);
  const TerrainDrawEntry* e = list.entries;
  auto sameRun = [&](const TerrainDrawEntry& a, const TerrainDrawEntry& b) {
    // Light set and group are compared besides the key because different sets can share number 511
    // and the key does not hold the group index.
    return ((a.key ^ b.key) & kTerrainSortMask) == 0 && a.light == b.light && a.batch->group == b.batch->group;
  };
  // Draw order, vertex buffer and near flag must agree for runs to share a drawable. Light sets
  // may differ: the gathered passes include none of those in kSortedLitPasses.
  auto gatherKey = [&](const TerrainDrawEntry& entry) {
    const uint32_t group = entry.batch->group;
    return (uint64_t{Record(group).drawOrder} << 32) | (uint64_t{t_.groups_[group].vertexBuffer} << 1) |
           ((entry.key & kNearKey) != 0 ? 1u : 0u);
  };
  uint32_t gatherStart = 0;
  uint32_t gatherMask = 0;
  auto flushGather = [&](uint32_t end) {
    const uint32_t mask = gatherMask & kGatheredPasses;
    if (mask != 0 && end > gatherStart) {
      const auto* lightSet = static_cast<const LightSet*>(e[gatherStart].light);
      if (PCTerrainDrawable* d = MakeDrawable(e + gatherStart, end - gatherStart, 1.0f, lightSet)) {
        AddToScene(d, mask, e[gatherStart].key);
        ++counts_.drawables;
      }
    }
    gatherStart = end;
    gatherMask = 0;
  };
  for (uint32_t i = 0; i < list.count;) {
    uint32_t j = i + 1;
    uint32_t mask = e[i].passMask;
    while (j < list.count && sameRun(e[i], e[j])) mask |= e[j++].passMask;
    // The flush has to come before this run's mask is added, or its passes would be drawn over the
    // previous gathering's batches.
    if (gatherKey(e[i]) != gatherKey(e[gatherStart])) flushGather(i);
    gatherMask |= mask;
    const uint32_t own = mask & ~kGatheredPasses;
    if (own != 0) {
      if (PCTerrainDrawable* d = MakeDrawable(e + i, j - i, 1.0f, static_cast<const LightSet*>(e[i].light))) {
        AddToScene(d, own, e[i].key);
        ++counts_.drawables;
      }
    }
    i = j;
  }
  // Emits the last gathering, which no later key change would flush. An empty list leaves the mask
  // at 0 and makes nothing.
  flushGather(list.count);
}

// Entries stay in walk order here; each becomes a drawable of its own with a sortValue that gives
// its depth.
void PCTerrainViewWalk::EmitSortedList() {
  const PCTerrainWorkList& list = lists_.sorted;
  const float far = view_.noFarDistance ? PCTerrainView::kNoFarDistance : view_.farDistance;
  for (uint32_t i = 0; i < list.count; ++i) {
    const TerrainDrawEntry& entry = list.entries[i];
    const uint32_t node = entry.key & kNodeKeyMask;
    const auto* lightSet =
        (entry.passMask & kSortedLitPasses) != 0 ? static_cast<const LightSet*>(entry.light) : nullptr;
    PCTerrainDrawable* d = MakeDrawable(&entry, 1, LodWeight(entry.key >> kLodKeyShift), lightSet);
    if (d == nullptr) continue;
    if (node < t_.header_->nodeCount) {
      float point[3];
      // The node is raw bytes, so the point is copied out rather than read through a float
      // pointer.
      std::memcpy(point, t_.Node(node) + PCRenderTerrain::kNodeReferenceOffset, sizeof point);
      // The point's distance along the camera row, moved by the far distance. With row (0, 0, 1),
      // offset -10, far 100 and a point at z 30, the value is 30 - 10 + 100 = 120.
      d->sortValue = point[0] * view_.cameraRow.x + point[1] * view_.cameraRow.y + point[2] * view_.cameraRow.z +
                     view_.cameraOffset + far;
    }
    AddToScene(d, entry.passMask, entry.key);
    ++counts_.sortedDrawables;
  }
}

void PCTerrainViewWalk::EmitShadowList() {
  PCTerrainWorkList& list = lists_.light;
  lists_.Sort(list);
  const TerrainDrawEntry* e = list.entries;
  for (uint32_t i = 0; i < list.count;) {
    uint32_t j = i + 1;
    // Shifting out the low ten bits ignores the sort key, so different groups can share one caster
    // drawable when light, passes, splits, draw order and vertex buffer agree. The light pointer
    // is compared because lights 64 apart have the same number in the key.
    while (j < list.count && e[j].light == e[i].light && e[j].passMask == e[i].passMask &&
           (e[j].key >> kLightKeyShift) == (e[i].key >> kLightKeyShift) &&
           t_.groups_[e[j].batch->group].vertexBuffer == t_.groups_[e[i].batch->group].vertexBuffer) {
      ++j;
    }
    const auto& light = *static_cast<const PCTerrainViewLight*>(e[i].light);
    if (view_.lightManager != nullptr) {
      if (PCTerrainDrawable* d = MakeDrawable(e + i, j - i, 1.0f, nullptr)) {
        // The drawable counts as a caster only when the light manager accepts it.
        if (view_.lightManager->AddCaster(*light.record, d, (e[i].key >> kCasterSplitShift) & kSplitFieldMask)) {
          ++counts_.casterDrawables;
        }
      }
    }
    i = j;
  }
}

void PCTerrainViewWalk::PerLightWalk() {
  PCTerrainWorkList& list = lists_.light;
  // This walk reuses the light list, so it has to run after EmitShadowList has consumed the first
  // walk's entries.
  list.count = 0;
  const uint32_t nodes = t_.header_->nodeCount;
  for (uint32_t n = 0; n < nodes;) {
    const PCTerrainNodeView& nodeView = NodeView(n);
    // Visibility is not tested, since a light's own passes also need nodes that the view does not
    // see.
    if (!Reached(nodeView)) {
      n += t_.NodeSubtree(n);
      continue;
    }
    uint32_t count = 0;
    const TerrainBatch* batches = t_.GetBatches(n, &count);
    for (uint32_t b = 0; b < count; ++b) {
      const TerrainBatch& batch = batches[b];
      if (!Drawn(batch, false)) continue;
      const uint32_t mask =
          MaterialOf(batch.group)->GetFullPassMask() & t_.groups_[batch.group].passMask & view_.lightPassMask;
      if (mask == 0) continue;
      const uint32_t sortKey = Record(batch.group).sortKey;
      EachLight(nodeView, [&](uint32_t index, const PCTerrainViewLight& light) {
        if (light.passLists == nullptr) return;
        // The key has no split or draw order bits, unlike the first walk's, so these entries must
        // not be mixed with those for EmitShadowList.
        lists_.light.Add({&batch, &light, mask, sortKey | ((index & kLightNumberMask) << kLightKeyShift)});
      });
    }
    ++n;
  }
  lists_.Sort(list);
  const TerrainDrawEntry* e = list.entries;
  for (uint32_t i = 0; i < list.count;) {
    uint32_t j = i + 1;
    uint32_t mask = e[i].passMask;
    // Lights 3 and 67 produce equal keys, so the pointer comparison is what keeps their batches in
    // separate drawables.
    while (j < list.count && e[j].key == e[i].key && e[j].light == e[i].light &&
           e[j].batch->group == e[i].batch->group) {
      mask |= e[j++].passMask;
    }
    if (PCTerrainDrawable* d = MakeDrawable(e + i, j - i, 1.0f, nullptr)) {
      const auto& light = *static_cast<const PCTerrainViewLight*>(e[i].light);
      light.passLists->Add(d, mask);
      // The atlas admits only lights with casters.
      if ((mask & light.passLists->mask & PCRenderTerrain::kShadowCasterPasses) != 0) {
        // Casters sent this way bypass AddCaster, so the record is marked here, and only if the
        // light's lists really hold the caster pass.
        light.record->hasCasters = true;
      }
      ++counts_.lightDrawables;
    }
    i = j;
  }
}

PCTerrainViewCounts PCTerrainViewWalk::Run() {
  if (!t_.resolved_ || view_.scene == nullptr) return counts_;
  lists_.Begin(t_.device_->GetFrameIndex());
  // Begin must come before the first Add. The dropped count is taken as a difference so that the
  // result covers this walk alone.
  const uint32_t droppedBefore = lists_.GetDropped();
  reflection_ = (view_.passListFlags & PCTerrainView::kReflectionFlag) != 0;
  // Without this the first walk queues no shadow casters; PerLightWalk depends on lightPassMask
  // instead.
  considerLights_ = !view_.noFarDistance && view_.castsShadows;
  cull_ = view_.IsMirrored() ? PCTerrainDrawable::kCullMirrored : 0;
  const uint32_t nodes = t_.header_->nodeCount;
  for (uint32_t n = 0; n < nodes;) {
    // A hidden node hides its whole subtree from the view, yet the subtree may still cast shadows
    // into it, so it is searched for lit nodes before being skipped. A light-only view treats all
    // nodes this way.
    if (view_.lightOnly || (NodeView(n).flags & PCTerrainNodeView::kVisible) == 0) {
      LightOnlySubtree(n);
      n += t_.NodeSubtree(n);
      continue;
    }
    VisibleNode(n);
    if (considerLights_ && Reached(NodeView(n))) AddLightEntries(n);
    // Steps into the first child, or to the next node after a leaf, so children of a visible node
    // are tested on their own.
    ++n;
  }
  EmitMaterialList();
  EmitSortedList();
  EmitShadowList();
  if (view_.lightPassMask != 0) PerLightWalk();
  counts_.droppedEntries = lists_.GetDropped() - droppedBefore;
  return counts_;
}

// A null or unresolved terrain, or a view without a scene, yields zero counts and touches no list.
PCTerrainViewCounts PCRenderTerrain::BuildViewDrawables(PCRenderTerrain* terrain, const PCTerrainView& view) {
  if (terrain == nullptr) return {};
  return PCTerrainViewWalk(*terrain, view).Run();
}

}  // namespace zyn
