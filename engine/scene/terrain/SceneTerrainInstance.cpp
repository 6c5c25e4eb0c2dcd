/*
 * Places a terrain's node tree in the world and keeps a mask per node of the lights that touch it.
 * Place settles the nodes and world box, BuildNodeBlocks then sizes the masks and cuts the tree
 * into blocks, and LinkLight needs both, since marking indexes the masks. A light's position in
 * lights is its bit number, and blocks carry copies of their ancestors' masks, so linking and
 * unlinking change the masks first and refresh the copies after. Nodes lie in pre-order, so a walk
 * skips a subtree by adding its size to the index.
 */
#include "engine/scene/terrain/SceneTerrainInstance.h"

#include <algorithm>

#include "engine/core/log/Log.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "engine/render/terrain/RenderTerrain.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/terrain/SceneTerrainObjects.h"
#include "engine/scene/terrain/TerrainNodeTree.h"

namespace zyn {

namespace {

BasicCullingVolume BoxVolume(const OrientedBox& box) {
  BasicCullingVolume volume;
  volume.box = box;
  volume.kind = kVolumeOrientedBox;
  return volume;
}

Vector4 OriginOf(const SceneCellGroup* owner) {
  return owner != nullptr ? owner->GetOrigin() : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
}

}  // namespace

void SceneTerrainInstance::Place(const SceneCellPlacement& placedEntry, SceneCellGroup* placedOwner,
                                 const ScenePlacementTransform* transform) {
  entry = placedEntry;
  owner = placedOwner;
  placed = transform != nullptr;
  scaled = transform != nullptr && transform->hasScale;
  terrain = entry.object.Get() != nullptr ? GetSceneTerrainObjects().TerrainOf(entry.object.Get()) : nullptr;
  nodes = nullptr;
  nodeCount = 0;
  if (terrain != nullptr) {
    const auto* array = static_cast<const TerrainNode*>(terrain->GetNodeArray());
    // The count kept is the root's subtree size, which can be smaller than the array's; zero means
    // the sizes cannot be relied on and the nodes stay unused.
    nodeCount = CheckTerrainNodeTree(array, terrain->GetNodeCount());
    if (nodeCount != 0) {
      nodes = array;
    } else if (array != nullptr) {
      Log("[Scene] A terrain's node tree does not fit its %u nodes: it is placed without nodes", terrain->GetNodeCount());
    }
  }
  BasicCullingVolume box = BoxVolume(nodes != nullptr ? nodes[0].box : worldBox);
  if (transform != nullptr) {
    placement = transform->placement;
    MatrixOrthoInverse(&inverse, transform->effective);
    if (scaled) {
      ScaleRows(box.rows, transform->scale);
      scale = transform->scale;
    }
    box.Transform(transform->effective);
  }
  const Vector4 origin = OriginOf(owner);
  box.box.centre = {box.box.centre.x + origin.x, box.box.centre.y + origin.y, box.box.centre.z + origin.z,
                    box.box.centre.w};
  worldBox = box.box;
  // The placement can spoil a sound root box: a scale that shrinks an axis to zero leaves it no
  // direction. With the nodes dropped, LinkLight refuses before any volume test.
  if (nodes != nullptr && !IsUsableBox(worldBox)) {
    Log("[Scene] A terrain's placement leaves no usable world box: it is placed without nodes");
    nodes = nullptr;
    nodeCount = 0;
  }
}

void SceneTerrainInstance::BuildNodeBlocks(Scene& scene) {
  blocksBuilt = true;
  if (terrain != nullptr && scene.Device() != nullptr) {
    renderInstance = scene.Device()->CreateRenderTerrainInstance(terrain);
  }
  // The masks are zeroed before the cut, because CutBlocks reads them for the ancestor copies.
  masks.assign(nodeCount, 0);
  std::vector<TerrainNodeBlock> cut;
  if (nodes != nullptr && !CutBlocks(&cut)) {
    Log("[Scene] A terrain tree of %u nodes needs more than %u blocks or %u ancestors: it is placed without node blocks",
        nodeCount, kMaxBlocks, TerrainNodeBlock::kMaxAncestors);
    // A failed cut can leave blocks already made in the list; they cover only part of the tree, so
    // they all go.
    cut.clear();
  }
  blocks = std::move(cut);
  blocks.shrink_to_fit();
}

// Descends by first children to a subtree under kSplitNodes, makes it a block, then climbs to the
// nearest ancestor with a child left. Larger nodes appear only as ancestors. With a root of 3001
// nodes over two children of 1500, the root is pushed, blocks start at 1 and 1 + 1500 = 1501, and
// the climb then empties the stack.
bool SceneTerrainInstance::CutBlocks(std::vector<TerrainNodeBlock>* out) const {
  struct Level {
    uint32_t node;
    uint32_t ordinal;
  };
  std::vector<Level> ancestors;
  uint32_t current = 0;
  for (;;) {
    while (nodes[current].SubtreeSize() >= TerrainNodeBlock::kSplitNodes) {
      if (ancestors.size() == TerrainNodeBlock::kMaxAncestors) return false;
      ancestors.push_back({current, 0});
      ++current;  // the first child follows its parent
    }
    if (out->size() == kMaxBlocks) return false;
    TerrainNodeBlock& block = out->emplace_back();
    block.headerCount = static_cast<uint16_t>(ancestors.size());
    block.rootIndexOdd = static_cast<uint8_t>(current & 1u);
    block.scaled = scaled ? 1 : 0;
    block.rootIndex = current;
    for (size_t a = 0; a < ancestors.size(); ++a) {
      block.ancestors[a] = ancestors[a].node;
      block.ancestorMasks[a] = masks[ancestors[a].node];
      block.ancestorNodes[a] = nodes[ancestors[a].node];
    }
    block.scale = scale;
    block.root = nodes + current;
    block.rootIndexEven = current & ~1u;
    // The next block root: the next sibling of the deepest level that has one.
    uint32_t child = current;
    for (;;) {
      if (ancestors.empty()) return true;
      Level& parent = ancestors.back();
      if (++parent.ordinal < nodes[parent.node].ChildCount()) {
        current = child + nodes[child].SubtreeSize();
        break;
      }
      child = parent.node;
      ancestors.pop_back();
    }
  }
}

// The limit is checked after both volume tests, so refusedLights counts just the lights that reach
// the instance. Without checkDuplicates the caller must know the light is new, or it takes a
// second place and bit.
bool SceneTerrainInstance::LinkLight(SceneLight* light, const BasicCullingVolume& volume, bool checkDuplicates) {
  if (checkDuplicates && std::find(lights.begin(), lights.end(), light) != lights.end()) return false;
  if (nodes == nullptr) return false;
  if (OrientedBoxAgainstVolume(volume, BoxVolume(worldBox)) == kCullingApart) return false;
  BasicCullingVolume local = volume;
  const Vector4 origin = OriginOf(owner);
  const Vector3 back{-origin.x, -origin.y, -origin.z, 0.0f};
  if (!placed) {
    local.Translate({back.x, back.y, back.z, 0.0f});
  } else {
    Matrix toLocal = inverse;
    // A point maps as (p - origin) * inverse, which is p * inverse - origin * inverse, so the
    // negated origin is turned by the inverse and folded into the translation row.
    const Vector3 moved = TransformVector(back, inverse);
    toLocal.m[3][0] += moved.x;
    toLocal.m[3][1] += moved.y;
    toLocal.m[3][2] += moved.z;
    local.Transform(toLocal);
  }
  local.ConvertInPlace();
  if (OrientedBoxAgainstVolume(local, BoxVolume(nodes[0].box)) == kCullingApart) return false;
  if (lights.size() >= kMaxLights) {
    ++refusedLights;
    return false;
  }
  const auto bit = static_cast<uint32_t>(lights.size());
  lights.push_back(light);
  MarkNodes(local, bit);
  RefreshAncestorMasks();
  return true;
}

void SceneTerrainInstance::RefreshAncestorMasks() {
  for (TerrainNodeBlock& block : blocks) {
    for (uint32_t a = 0; a < block.headerCount; ++a) block.ancestorMasks[a] = masks[block.ancestors[a]];
  }
}

// Relies on the bit being clear in the whole tree beforehand: a miss clears just the node it lands
// on and skips those below. A partly touched node is marked before its children are tried, so a
// node's set bit is also set in its ancestors, which MoveLightBit depends on.
void SceneTerrainInstance::MarkNodes(const BasicCullingVolume& local, uint32_t bit) {
  const uint64_t mask = uint64_t{1} << bit;
  // Pre-order over the array: a node's subtree is skipped where the answer settles it.
  for (uint32_t i = 0; i < nodeCount;) {
    const uint32_t subtree = nodes[i].SubtreeSize();
    switch (OrientedBoxAgainstVolume(local, BoxVolume(nodes[i].box))) {
      case kCullingApart:
        masks[i] &= ~mask;
        i += subtree;
        break;
      case kCullingInside:
        for (uint32_t n = i; n < i + subtree; ++n) masks[n] |= mask;
        i += subtree;
        break;
      default:
        masks[i] |= mask;
        ++i;
        break;
    }
  }
}

bool SceneTerrainInstance::UnlinkLight(const SceneLight* light) {
  const auto it = std::find(lights.begin(), lights.end(), light);
  if (it == lights.end()) return false;
  const auto k = static_cast<uint32_t>(it - lights.begin());
  const auto j = static_cast<uint32_t>(lights.size() - 1);
  // The last light's index becomes k, so its bit must move with it; the blocks' copies are
  // refreshed once the masks are final.
  MoveLightBit(k, j);
  RefreshAncestorMasks();
  lights[k] = lights[j];
  lights.pop_back();
  return true;
}

// With k = 1 and j = 3, a binary mask of 1010 becomes 0010, and 0010 becomes 0: the removed
// light's bit goes and the last light's lands in its place.
void SceneTerrainInstance::MoveLightBit(uint32_t k, uint32_t j) {
  const uint64_t kBit = uint64_t{1} << k, jBit = uint64_t{1} << j;
  for (uint32_t i = 0; i < nodeCount;) {
    const bool hadK = (masks[i] & kBit) != 0, hadJ = (masks[i] & jBit) != 0;
    // Bit j clears last: the last light going from its own place leaves no bit.
    masks[i] = ((masks[i] & ~kBit) | (hadJ ? kBit : 0)) & ~jBit;
    // Below a node where neither bit was set, neither is set.
    i += hadK || hadJ ? 1 : nodes[i].SubtreeSize();
  }
}

void SceneTerrainInstance::ReleaseRenderInstance() {
  if (renderInstance == nullptr) return;
  renderInstance->Release();
  // Cleared so that a second call releases nothing.
  renderInstance = nullptr;
}

// Reads the owner's origin on each call, while worldBox keeps the origin that Place saw.
Matrix SceneTerrainInstance::WorldToLocal() const {
  const Vector4 origin = owner != nullptr ? owner->GetOrigin() : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  Matrix toLocal;
  if (placed) {
    toLocal = inverse;
    const Vector3 moved = TransformVector({-origin.x, -origin.y, -origin.z, 0.0f}, inverse);
    toLocal.m[3][0] += moved.x;
    toLocal.m[3][1] += moved.y;
    toLocal.m[3][2] += moved.z;
  } else {
    toLocal.SetIdentity();
    toLocal.SetTranslation({-origin.x, -origin.y, -origin.z, 1.0f});
  }
  return toLocal;
}

Matrix SceneTerrainInstance::LocalToWorld() const {
  const Vector4 origin = owner != nullptr ? owner->GetOrigin() : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  Matrix world;
  if (placed) {
    world = placement;
    world.m[3][0] += origin.x;
    world.m[3][1] += origin.y;
    world.m[3][2] += origin.z;
  } else {
    world.SetIdentity();
    world.SetTranslation({origin.x, origin.y, origin.z, 1.0f});
  }
  return world;
}

}  // namespace zyn
