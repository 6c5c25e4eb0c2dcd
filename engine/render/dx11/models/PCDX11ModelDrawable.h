#pragma once
// What one model instance draws in a frame's passes: one primitive group, or a batched run
// of neighbouring opaque groups of one mesh buffer, with the instance's matrix state. Made
// in frame memory by BuildModelDrawables; the passes draw them through the functions of the
// drawable type "RenderModelDrawable", linking mergeable neighbours into instanced runs.
//
//   uint32_t type = zyn::RegisterModelDrawableType(device);   // 1, at device construction
//   drawable->Draw(functionSet, previous);                     // simple drawing

#include <cstdint>

#include "engine/render/passes/InstancedRenderDrawable.h"

namespace zyn {

class CommonRenderDevice;
class PCDX11MatrixState;
class PCDX11RenderDevice;
class PCDX11RenderModelInstance;
class PCDX11StateManager;
class PCDX11StreamDecl;
struct GroupRecord;
struct MeshBuffer;
struct ModelParamBlock;

class PCDX11ModelDrawable final : public InstancedRenderDrawable {
 public:
  /// The drawable type the passes draw models with, and the one single drawables of simply
  /// drawn instances take (the device's default function).
  static constexpr uint16_t kModelType = 1;
  static constexpr uint16_t kSimpleType = 0;
  /// Draw flags: a mirrored placement, and a shadow view.
  static constexpr uint32_t kMirrored = 0x2;
  static constexpr uint32_t kShadowDraw = 0x40000;
  /// Runs hold at most this many drawables.
  static constexpr uint32_t kRunLimit = 12;
  /// maskA bits: the material's flags B bit 7, the group's drawable mask bit.
  static constexpr uint16_t kMaskMaterialBit = 1u << 1;
  static constexpr uint16_t kMaskGroupBit = 1u << 10;

  PCDX11ModelDrawable(PCDX11RenderModelInstance* instance, uint32_t buffer, uint32_t firstGroup,
                      PCDX11MatrixState* matrices, float alpha, float viewDistance, uint32_t triangles,
                      uint32_t drawFlags, bool outsideShadowView);

  /// Simple drawing with the device's defaults (drawables of type 0).
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;
  /// The pass draw of a function set through its material setup: each member of an instanced
  /// run binds its own instance slot, and the run's last member draws all its instances.
  /// Function set 8 draws with the device's built-in shaders.
  void DrawInSet(uint32_t functionSet, IRenderDrawable* previous);
  /// True when this drawable may stay before `other`: its vertex buffer, stride, texture-set
  /// key and index buffer are each not above the other's.
  bool Compare(uint32_t functionSet, IRenderDrawable* other) override;

  /// Uploads the bone palette (skinned meshes, at most 42 bones) and the transforms when they
  /// changed since the previous drawable; true when the palette had to be rebound.
  bool BindInstanceState(PCDX11StateManager* state, const PCDX11ModelDrawable* previous, bool skinned,
                         bool previousFrame, uint32_t instanceIndex) const;
  /// Binds the buffers and the stream declaration and draws the run's triangles, `instances`
  /// times (instanced from 2); `twoSided` draws front faces, then back. Nothing without a
  /// declaration.
  void DrawIndexed(PCDX11RenderDevice* device, PCDX11StateManager* state, PCDX11StreamDecl* streams, bool twoSided,
                   uint32_t instances) const;

  PCDX11RenderModelInstance* instance;
  const ModelParamBlock* params;
  uint32_t buffer;      ///< mesh buffer index
  uint32_t firstGroup;  ///< group index
  const GroupRecord* record;
  PCDX11MatrixState* matrices;
  const void* lightSet = nullptr;
  const void* shadowResource = nullptr;
  float alpha;
  float viewDistance;
  uint32_t drawWord;  ///< (triangles << 8) | low byte of the draw flags
  bool outsideShadowView;

  uint32_t TriangleCount() const { return drawWord >> 8; }
  uint32_t DrawFlags() const { return drawWord & 0xFF; }

 private:
  /// The device's default vertex shader for the mesh and its default white and transparent
  /// black textures at pixel slots 0 and 1; answers the mesh buffer's stream declaration for
  /// that shader (null without one).
  PCDX11StreamDecl* BindDefaultShading(PCDX11RenderDevice* device, PCDX11StateManager* state, bool skinned) const;
  /// The simple draw's blend, culling, depth, colour writes (colour only while the scene
  /// protects alpha) and bias.
  void SetSimpleState(PCDX11StateManager* state) const;
  bool UploadPalette(PCDX11StateManager* state, bool previousFrame, uint32_t instanceIndex) const;
  /// Function set 8: the built-in shaders of the instance's column over a stream request that
  /// supplies the streams the mesh lacks, under setup kind 8.
  void DrawBuiltIn(IRenderDrawable* previous);
};

/// The model drawables' instancing test: whether `next` may join the run ending in `last`.
bool CanMergeModelDrawables(uint32_t functionSet, const PCDX11ModelDrawable* last, const PCDX11ModelDrawable* next);

/// Registers "RenderModelDrawable" with the device and fills its function-table column;
/// returns its type id.
uint32_t RegisterModelDrawableType(CommonRenderDevice* device);

}  // namespace zyn
