#pragma once
// A placement of terrain in a cell: the loaded placement entry, the render instance made for
// it, its world box, the transform it was placed with, the lights that reach it with one bit
// per light in every node's mask, and its node tree cut into blocks for the terrain-node job.
//
//   zyn::SceneTerrainInstance& record = cell->AddPlacement(entry, &transform, group);
//   record.LinkLight(light, reach, true);      // marks the nodes the light's volume touches
//   record.UnlinkLight(light);                 // its bit goes, the last light's bit moves in
//
// A cell keeps its records by value; shared terrain keeps them in its container.

#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/cells/ScenePlacementTransform.h"
#include "engine/scene/culling/OrientedBox.h"
#include "engine/scene/culling/TerrainNode.h"
#include "engine/scene/terrain/TerrainNodeBlock.h"

namespace zyn {

class IRenderTerrain;
class IRenderTerrainInstance;
class Scene;
class SceneCellGroup;
class SceneLight;
struct BasicCullingVolume;
struct TerrainDrawRecord;

struct SceneTerrainInstance {
  /// Lights one instance can hold: one bit each in a node's 64-bit mask.
  static constexpr uint32_t kMaxLights = 64;
  /// The most blocks one instance is cut into.
  static constexpr uint32_t kMaxBlocks = 64;
  /// Bit of the entry's first word: the instance takes no light.
  static constexpr uint32_t kIgnoresLights = 0x1;

  SceneCellPlacement entry{};
  IRenderTerrainInstance* renderInstance = nullptr;
  std::vector<SceneLight*> lights;
  std::vector<uint64_t> masks;  ///< one per node
  std::vector<TerrainNodeBlock> blocks;
  SceneCellGroup* owner = nullptr;
  OrientedBox worldBox{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}},
                       {0.0f, 0.0f, 0.0f, 0.0f}};
  bool placed = false;  ///< a placement transform was given
  bool scaled = false;  ///< the transform carries a scale
  Matrix placement = IdentityMatrix();
  Matrix inverse = IdentityMatrix();  ///< of the effective matrix
  Vector4 scale{1.0f, 1.0f, 1.0f, 1.0f};
  uint32_t spare = 0;
  /// The placed object's render terrain and its checked node tree (none: no nodes).
  IRenderTerrain* terrain = nullptr;
  const TerrainNode* nodes = nullptr;
  uint32_t nodeCount = 0;
  /// Lights that reached the instance when it held kMaxLights already.
  uint32_t refusedLights = 0;
  /// BuildNodeBlocks ran: a shared instance is built once, whether or not a device made a
  /// render instance, so later listings keep the masks its lights set.
  bool blocksBuilt = false;
  /// The view's copy of the draw record the terrain callback filled, or null while the
  /// instance is not drawn in the view (set by the view's filtering stage).
  const TerrainDrawRecord* viewDrawBlock = nullptr;

  /// Takes the entry and owner, finds the object's render terrain and node tree, and sets
  /// the world box: the root's box, scaled and moved by the transform when one is given,
  /// then moved by the owner's origin offset.
  void Place(const SceneCellPlacement& placedEntry, SceneCellGroup* placedOwner, const ScenePlacementTransform* transform);
  /// Makes the render instance (when the scene has a device) and cuts the tree into node
  /// blocks with cleared masks. A tree that would need more than kMaxBlocks blocks, or a
  /// block root more than TerrainNodeBlock::kMaxAncestors deep, is kept without blocks.
  void BuildNodeBlocks(Scene& scene);
  bool IgnoresLights() const { return (entry.words[0] & kIgnoresLights) != 0; }
  /// Links the light when its volume reaches the world box and the root node in the
  /// object's own space, marking the nodes it touches with the light's new bit; with the
  /// check, nothing for a light already linked. A light beyond kMaxLights is counted in
  /// refusedLights and not linked. True when linked.
  bool LinkLight(SceneLight* light, const BasicCullingVolume& volume, bool checkDuplicates);
  /// Unlinks the light: the last light takes its place and its bit. False when not linked.
  bool UnlinkLight(const SceneLight* light);
  /// Gives up the render instance.
  void ReleaseRenderInstance();
  /// World space to the object's own space: the owner's origin comes off before the inverse
  /// of the placement.
  Matrix WorldToLocal() const;
  /// The object's own space to world space: the placement, then the owner's origin.
  Matrix LocalToWorld() const;

 private:
  static Matrix IdentityMatrix() {
    Matrix m;
    m.SetIdentity();
    return m;
  }
  /// Sets bit b in the masks of the nodes the volume touches, whole subtrees where it holds
  /// them, and clears it where it misses.
  void MarkNodes(const BasicCullingVolume& local, uint32_t bit);
  /// Bit k takes bit j's value and bit j is cleared, over the nodes where either was set.
  void MoveLightBit(uint32_t k, uint32_t j);
  /// The blocks' copies of their ancestors' masks follow the masks: the node jobs stop at an
  /// ancestor whose copy lacks a light's bit.
  void RefreshAncestorMasks();
  bool CutBlocks(std::vector<TerrainNodeBlock>* out) const;
};

}  // namespace zyn
