#pragma once
// One or more consecutive primitive groups of a model instance as one pass-list entry: its
// transforms (skinning registers and world matrix, skipped where the previous drawable set
// them), its groups drawn indexed (back faces first when two-sided, redrawn once with the
// error shader when a draw fails) and the draw routines the device runs for it per pass.
//
//   auto* drawable = new (frameMemory) zyn::PCModelDrawable;
//   drawable->mesh = &mesh;  drawable->firstGroup = &groups[2];
//   drawable->primitiveWord = zyn::PCModelDrawable::PrimitiveWordOf(&groups[2], 4, 0);   // merged
//   scene->AddDrawable(drawable, passMask, false);
//
// Lives one frame in frame memory. The model side fills the mesh and group records.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class PCIndexBuffer;
class PCMatrixState;
class PCRenderDevice;
class PCStreamDecl;
class PCVertexBuffer;
class VertexDecl;
struct LightSet;
struct MaterialInstance;

/// A model's buffers as its drawables draw them: a runtime record of the render model.
struct PCModelMesh {
  PCVertexBuffer* vertices = nullptr;
  PCIndexBuffer* indices = nullptr;
  const VertexDecl* format = nullptr;
  /// The declaration of the format, for draws without a material.
  PCStreamDecl* declaration = nullptr;
  /// The matrix-state bones the vertices are skinned with (none: rigid).
  const uint16_t* bones = nullptr;
  uint32_t boneCount = 0;
  /// Drawn in the near depth slice without user clip planes (mesh flag bit 1).
  bool nearLayer = false;
};

/// One primitive group of a model: its indices and its tag.
struct PCPrimitiveGroup {
  uint32_t firstIndex = 0;
  uint32_t primitiveCount = 0;
  uint16_t tag = 0;
  uint16_t flags = 0;
};

class PCModelDrawable final : public IRenderDrawable {
 public:
  /// primitiveWord: the count above the mirror bits; bit 1 swaps the cull winding.
  static constexpr uint32_t kPrimitiveCountShift = 8;
  static constexpr uint32_t kMirrorSwapsWinding = 1u << 1;
  /// The kind of a drawable over several merged groups.
  static constexpr uint8_t kMergedKind = 1;
  /// The skinning registers: four a bone from vertex 85.
  static constexpr uint32_t kBoneRegister = 85;
  static constexpr uint32_t kRegistersPerBone = 4;

  /// The primitive word of `count` consecutive groups drawn as one (their counts summed).
  static uint32_t PrimitiveWordOf(const PCPrimitiveGroup* groups, uint32_t count, uint32_t mirrorBits);

  /// What the material's slot-2 flags ask of the drawable: draw flag 2, the light set `lights`
  /// (kept only for a lit material and a drawable that is not `merged`) and the device's
  /// shared constant block. Called once the material is set. Merging is told apart here
  /// because kind 1 also marks a full-pass instance's own drawables, which keep their lights.
  void TakeMaterialFlags(const LightSet* lights, bool merged);
  /// The default draw: the fixed-function stage and the built-in shaders.
  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;
  /// True only when each of the other's keys is at least this one's: the vertex buffer, the
  /// vertex stride, the draw priority and the index buffer.
  bool Compare(uint32_t functionSet, IRenderDrawable* other) override;

  /// Skinning registers and world matrix, skipping what `previous` already set.
  void SetupTransforms(const PCModelDrawable* previous) const;
  /// Switches the near layer to the mesh's, binds the buffers and the declaration and draws
  /// the groups (back faces first when two-sided). Returns the triangles drawn.
  uint32_t DrawGroups(PCStreamDecl* declaration, bool twoSided) const;
  /// The device's routine for `pass`: transforms, the material's apply, the groups.
  void DrawInPass(uint32_t pass, const PCModelDrawable* previous);
  uint32_t GetPrimitiveCount() const { return primitiveWord >> kPrimitiveCountShift; }

  uint8_t kind = 0;          ///< 1 merged, else the instance's full-passes flag
  uint16_t groupTag = 0;     ///< 0 when merged
  uint16_t drawFlags = 0;   ///< 2: the material's slot-2 flags have bit 7; 0x400: group flag 0x40
  uint16_t spare = 0;
  const void* modelInstance = nullptr;
  /// The instance parameter block: its world matrix and its three vertex constants (25-27).
  const Matrix* world = nullptr;
  const Vector4* instanceConstants = nullptr;
  const PCModelMesh* mesh = nullptr;
  const PCPrimitiveGroup* firstGroup = nullptr;
  MaterialInstance* material = nullptr;
  PCMatrixState* matrixState = nullptr;
  const LightSet* lightSet = nullptr;
  const Vector4* sharedBlock = nullptr;
  float opacity = 1.0f;
  uint32_t primitiveWord = 0;
  PCRenderDevice* device = nullptr;

 private:
  bool Mirrored() const;
};

}  // namespace zyn
