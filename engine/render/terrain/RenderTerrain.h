#pragma once
// Render terrain: loaded static geometry in terrain groups, each with a material and default
// textures, placed by the scene's cells as terrain instances. Kind 0 is the common render
// terrain (each back end derives its own), kind 1 an IMF tree with its own instances; the
// device asks a terrain its kind to make the matching instance.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/models/CommonMaterial.h"
#include "engine/render/resources/RenderResource.h"

namespace zyn {

class CapturedModel;
class CommonRenderDevice;
class IRenderTerrainInstance;
struct LodEntry;

/// The terrain kinds GetKind answers.
inline constexpr uint32_t kTerrainKindCommon = 0;
inline constexpr uint32_t kTerrainKindTree = 1;

class IRenderTerrain : public RenderResource {
 public:
  virtual uint32_t GetKind() const = 0;
  /// The node array and count of an IMF tree (none for the common terrain).
  virtual const void* GetNodeArray() const = 0;
  virtual uint32_t GetNodeCount() const = 0;
  /// Sets and clears terrain group flags by mask (nothing for IMF trees).
  virtual void SetGroupFlags(uint32_t mask) = 0;
  virtual void ClearGroupFlags(uint32_t mask) = 0;
  /// A tree's own instance drawn on `device` (kind 1); null for the other kinds, whose
  /// instances the back ends make.
  virtual IRenderTerrainInstance* CreateTreeInstance(CommonRenderDevice* /*device*/) { return nullptr; }
};

/// One terrain group: its material, the word the batches compare, its flags and default
/// textures.
struct TerrainGroup {
  CommonMaterial* material;
  uint32_t secondWord;
  uint32_t flags;
  RenderTexture* textures[GroupTextureSet::kTextureCount];
};

/// The arguments of a terrain instance's lit draw, handed to the back end untouched: the pass
/// word, the light table (IRenderLight* const*) and its count, the transform (const Matrix*,
/// null for the instance's world matrix), the flags, the per-node shadow-view words (one
/// uint32_t per node, bit i for the frame's shadow view i; null for none) and the per-node
/// light masks (kNodeLightWords 16-bit words per node; null: every node takes every light),
/// the per-node view flags (one uint32_t per node: kNodeVisible when the view sees the node,
/// kNodeNear when it lies in the near layer; null: the view tested no node, so every node
/// counts as seen) and the weights of LOD levels 1 and up (const float*, and their count;
/// level 0 always weighs 1, levels past the given ones weigh 0; null: the instance's draw
/// computes them from the current scene's camera when its terrain has LOD levels).
/// What the words point at lives in the device's frame memory until the frame is built.
struct TerrainDrawArgs {
  static constexpr uint32_t kPassWordArg = 0;
  static constexpr uint32_t kLightsArg = 1;
  static constexpr uint32_t kLightCountArg = 2;
  static constexpr uint32_t kTransformArg = 3;
  static constexpr uint32_t kFlagsArg = 4;
  static constexpr uint32_t kShadowViewsArg = 5;
  static constexpr uint32_t kNodeLightMasksArg = 6;
  static constexpr uint32_t kNodeFlagsArg = 7;
  static constexpr uint32_t kLodWeightsArg = 8;
  static constexpr uint32_t kLodWeightCountArg = 9;
  static constexpr uint32_t kWordCount = 10;
  /// Flag bits: the nodes' own masks are not used; the instance is distant (casts no shadow).
  static constexpr uint32_t kSharedLights = 0x1;
  static constexpr uint32_t kDistant = 0x2;
  /// Lights one draw can name.
  static constexpr uint32_t kMaxLights = 128;
  /// A node's light mask: light i is bit i of the first word for i below 12, else bit
  /// (i - 12) % 16 of word 1 + (i - 12) / 16; bit 12 of the first word says the node has a
  /// mask of its own.
  static constexpr uint32_t kNodeLightWords = 9;
  static constexpr uint32_t kFirstWordLights = 12;
  static constexpr uint32_t kWordLights = 16;
  static constexpr uint16_t kOwnMaskBit = 0x1000;
  /// Bits of a node's view flags: the marks the view's culling leaves on the node.
  static constexpr uint32_t kNodeVisible = 0x1000;
  static constexpr uint32_t kNodeNear = 0x2000;

  uintptr_t words[kWordCount];
};

class CommonRenderTerrain : public IRenderTerrain {
 public:
  uint32_t GetKind() const override { return kTerrainKindCommon; }
  const void* GetNodeArray() const override { return nullptr; }
  uint32_t GetNodeCount() const override { return 0; }
  void SetGroupFlags(uint32_t mask) override;
  void ClearGroupFlags(uint32_t mask) override;

  // The back end's draws.
  /// Queues the lit draw of an instance.
  virtual void QueueLitDraw(IRenderTerrainInstance* instance, const TerrainDrawArgs& args) = 0;
  /// Collects the triangles of one node (an entry of GetNodeArray) placed by the instance's
  /// world matrix.
  virtual void CollectTriangles(IRenderTerrainInstance* instance, CapturedModel* model, const void* node) = 0;

  uint32_t GetGroupCount() const { return groupCount_; }
  const TerrainGroup& GetGroup(uint32_t index) const { return groups_[index]; }
  /// The level-of-detail entries of LOD levels 1 and up (null, count 0: none), in the
  /// terrain's own space.
  const LodEntry* GetLodLevels(uint32_t* count) const {
    *count = lodLevelCount_;
    return lodLevels_;
  }

 protected:
  ~CommonRenderTerrain() override = default;
  /// The terrain's groups, kept by the back end's loaded data.
  void SetGroups(TerrainGroup* groups, uint32_t count) {
    groups_ = groups;
    groupCount_ = count;
  }
  /// The LOD levels past level 0, kept by the back end's loaded data.
  void SetLodLevels(const LodEntry* levels, uint32_t count) {
    lodLevels_ = levels;
    lodLevelCount_ = levels != nullptr ? count : 0;
  }

 private:
  TerrainGroup* groups_ = nullptr;
  uint32_t groupCount_ = 0;
  const LodEntry* lodLevels_ = nullptr;
  uint32_t lodLevelCount_ = 0;
};

}  // namespace zyn
