#pragma once
// A placement of an IMF tree: its world matrix and its draw. Each draw fills a draw context
// in frame memory (the instance's matrix relative to nothing more, the scene, the camera,
// the lights and the per-node light words the scene's culling gave) and walks the node
// array: fully visible leaves are drawn, others are tested against their light bits, and
// records with several levels are deferred into the frame's instanced list when the walk
// is deferred. The veto callback chooses: without one (or when it answers true) the walk
// runs at once; DeferImfWalk queues it on the frame's walk list for WalkDeferred.
//
//   IRenderTerrainInstance* instance = device->CreateRenderTerrainInstance(tree);
//   instance->Draw(args);                        // the scene's terrain submission
//   zyn::IMFTreeInstance::WalkDeferred(zyn::TakeDeferredImfWalks());   // the back end, later
//
// Main thread only.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "engine/render/world/ImfRecordDraw.h"

namespace zyn {

class CommonRenderDevice;
class IMFLodTree;
class IMFTree;
class IMFTreeInstance;
class IRenderScene;
struct IMFBounds;

/// One draw of a tree instance, in frame memory.
struct IMFDrawContext {
  /// The per-node light words: kNodeLightWords 16-bit words per node, light i in bit i of
  /// the first for i below 12, else in bit (i - 12) % 16 of word 1 + (i - 12) / 16.
  static constexpr uint32_t kNodeWords = TerrainDrawArgs::kNodeLightWords;
  static constexpr uint32_t kFirstWordLights = TerrainDrawArgs::kFirstWordLights;
  static constexpr uint32_t kWordLights = TerrainDrawArgs::kWordLights;
  /// First word: fully visible, and the flag the draw arguments carry.
  static constexpr uint16_t kFullyVisibleBit = 0x1000;
  static constexpr uint16_t kBit13 = 0x2000;
  /// The second word's top four bits are the draw's four-bit value.
  static constexpr uint32_t kFourBitShift = 12;
  /// The scene flag of a shadow view.
  static constexpr uint32_t kShadowViewSceneFlag = 0x80;

  Matrix world;
  uint32_t deferred;
  uint32_t frameIndex;
  IRenderScene* scene;
  Vector4 camera;
  IRenderLight* lights[kImfMaxLights];
  uint32_t lightCount;
  /// Null: every node is fully visible and takes every light.
  const uint16_t* nodeWords;
  uint8_t testAll;
  uint8_t shadowView;
  float* weights;
  uint32_t weightCount;
  IMFTreeInstance* instance;
};

/// A walk waiting for WalkDeferred, in frame memory.
struct IMFWalkNode {
  IMFDrawContext* context;
  IMFTreeInstance* instance;
  IMFWalkNode* next;
};

class IMFTreeInstance final : public IRenderTerrainInstance, public RenderExternalResource {
 public:
  /// Answers true to walk at once; false when it took the walk for later.
  using VetoCallback = bool (*)(IMFTreeInstance* instance, IMFDrawContext* context, void* user);

  IMFTreeInstance(IMFTree* tree, VetoCallback veto, CommonRenderDevice* device);
  ~IMFTreeInstance() override;

  /// Queued on the device's release chain.
  void Release() override;
  IRenderTerrain* GetTerrain() const override;
  IMFTree* GetTree() const { return tree_; }
  /// The scene's terrain draw: its lights and per-node light words (null: all of them).
  void Draw(const TerrainDrawArgs& args) override;
  /// The tree's draw with at most kImfMaxLights lights and the per-node words; testAll asks
  /// every node to be tested against its light bits.
  void Draw(IRenderLight* const* lights, uint32_t lightCount, const void* unused, const uint16_t* nodeWords,
            bool testAll);
  void SetMatrix(const Matrix* matrix) override;
  const Matrix& GetMatrix() const { return world_; }
  /// The tree's bounds through the instance's matrix; false for an empty tree.
  bool GetBounds(IMFBounds* out) const;
  /// The node's record, captured under the instance's matrix x the record's.
  void CaptureNode(CapturedModel* model, const void* node) override;
  void EndCapture(CapturedModel*) override {}
  void SetByte(uint8_t) override {}
  void SetFloatA(float) override {}
  void SetFloatPair(float, float) override {}
  void SetVector(uint32_t, const Vector4&) override {}
  void SetTexture(uint32_t, RenderTexture*) override {}
  void SetMaterial(const CommonMaterial*, CommonMaterial*) override {}
  void SetWord(uint32_t word) override { word_ = word; }
  uint32_t GetWord() const override { return word_; }

  /// Walks the nodes with the context (made current on the instance).
  void Walk(IMFDrawContext* context);
  /// Walks each listed instance with its context, in list order.
  static void WalkDeferred(IMFWalkNode* list);
  IMFDrawContext* GetCurrentContext() const { return current_; }

  /// Instances alive.
  static uint32_t LiveCount();

 private:
  void DrawLeaf(IMFDrawContext& context, uint32_t node);

  Matrix world_;
  IMFTree* tree_;
  VetoCallback veto_;
  CommonRenderDevice* device_;
  IMFDrawContext* current_ = nullptr;
  uint32_t word_ = 0;
};

/// A node's lights as two 64-bit masks (null words: every light of the count).
void BuildLightMasks(const uint16_t* nodeWords, uint32_t node, uint32_t lightCount, uint64_t masks[2]);
/// The lights whose bits are set, in order; their count.
uint32_t GatherLights(IRenderLight* const* lights, uint32_t lightCount, const uint64_t masks[2],
                      IRenderLight** out);
/// Adds the lights not yet in `merged` (at most kImfMaxLights); the new count.
uint32_t MergeLights(IRenderLight** merged, uint32_t count, IRenderLight* const* lights, uint32_t lightCount);

/// The veto callback that defers every walk to the frame's walk list (user: the device).
bool DeferImfWalk(IMFTreeInstance* instance, IMFDrawContext* context, void* device);
/// The frame's deferred walks, in the order they were queued; the list is emptied.
IMFWalkNode* TakeDeferredImfWalks();
/// Puts a taken walk back at the end of the list.
void RequeueDeferredImfWalk(IMFWalkNode* walk);

/// Draws one record with the context's arguments for its node: not drawn when its model
/// went, when its flag a is clear and the node carries bit 13, or in a shadow view when its
/// flag b is clear.
void DrawImfRecord(const IMFRecord& record, const IMFDrawContext& context, uint32_t node, float weight);
/// The draw of a record for its node in a context, ready for the drawer; false when it is
/// not drawn.
bool PrepareImfRecordDraw(const IMFRecord& record, const IMFDrawContext& context, uint32_t node, float weight,
                          IRenderLight** lightStore, IMFRecordDraw* out);

}  // namespace zyn
