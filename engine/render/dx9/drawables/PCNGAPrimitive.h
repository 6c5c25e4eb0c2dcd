#pragma once
// A batch drawable: the vertex and index buffers of a batch record drawn with the record's
// material or, without one, with the record's own shaders for each pass. Its pass mask
// follows the batch's blend mode and flags; its instance block (four textures, opacity 1, the
// batch's two parameter words and its masked flags) comes from the frame memory.
//
//   auto* batch = new (frameMemory) zyn::PCNGAPrimitive(&record, depth, material, lightSet, device);
//   scene->AddDrawable(batch, batch->GetPassMask(), false);
//
// Lives one frame. Its own Draw does nothing and its order test always answers yes: the
// device's batch routines draw it and sort order B orders it.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class PCIndexBuffer;
class PCMaterial;
class PCPixelShader;
class PCRenderDevice;
class PCStreamDecl;
class PCVertexBuffer;
class PCVertexShader;
class RenderResource;
class VertexDecl;
struct LightSet;

/// Flags of batches beyond the primitives' ones.
constexpr uint32_t kBatchDepthPassOnly = 0x200;
constexpr uint32_t kBatchTranslucent = 0x400;
/// The batch flags the instance block keeps.
constexpr uint32_t kBatchInstanceFlagMask = 0x20000D40;

/// A batch's own shaders for one pass.
struct PCBatchShaders {
  PCVertexShader* vertex = nullptr;
  PCPixelShader* pixel = nullptr;
};

/// What a batch draws: a runtime record of the batch's owner, never stored.
struct PCBatchRecord {
  static constexpr uint32_t kTextures = 4;
  static constexpr uint32_t kPasses = 16;
  static constexpr uint32_t kParameterRegistersA = 8;
  static constexpr uint32_t kParameterRegistersB = 16;

  RenderResource* textures[kTextures] = {};  ///< categories 1-4
  PCBatchShaders shaders[kPasses] = {};      ///< by pass
  PCVertexBuffer* vertices = nullptr;
  PCIndexBuffer* indices = nullptr;  ///< null: drawn as its primitive kind
  uint32_t firstIndex = 0;           ///< added to the index buffer's base
  PCStreamDecl* declaration = nullptr;  ///< for the own shaders
  const VertexDecl* format = nullptr;    ///< for the material
  uint32_t primitiveCount = 0;
  uint32_t flags = 0;
  float opacityOffset = 0.0f;
  const StencilKey* stencil = nullptr;  ///< null: the default stencil state
  uint32_t parameterWords[2] = {};
  Vector4 parametersA[kParameterRegistersA] = {};
  Vector4 parametersB[kParameterRegistersB] = {};
  const Vector4* sharedBlock = nullptr;  ///< seven registers, with kPrimitiveSharedBlock
  Matrix world[2] = {};
};

class PCNGAPrimitive final : public IRenderDrawable {
 public:
  /// The batch kind's number.
  static constexpr uint32_t kKind = 3;

  /// `material` and `lightSet` may be null.
  PCNGAPrimitive(const PCBatchRecord* record, float depth, PCMaterial* material, const LightSet* lightSet,
                 PCRenderDevice* device);

  /// Passes 3 and 10 when it blends, fades or is translucent; pass 1 alone with
  /// kBatchDepthPassOnly; else passes 0, 1 and 15.
  static uint32_t PassMaskOf(const PCBatchRecord& record);
  uint32_t GetPassMask() const { return PassMaskOf(*record_); }

  void Draw(uint32_t, IRenderDrawable*) override {}
  bool Compare(uint32_t, IRenderDrawable*) override { return true; }
  /// The device's routine for the pass: the material's apply, or the record's own shaders.
  void DrawInPass(uint32_t pass);

  const PCBatchRecord* GetRecord() const { return record_; }
  PCRenderDevice* GetDevice() const { return device_; }
  PCMaterial* GetMaterial() const { return material_; }
  const LightSet* GetLightSet() const { return lightSet_; }
  const MaterialInstance& GetInstanceBlock() const { return instance_; }
  uint32_t GetInstanceFlags() const { return instance_.flags; }

 private:
  /// The record's shaders (the error shader in red when it has none for the pass), states
  /// and constants.
  void ApplyOwnShaders(uint32_t pass);
  void DrawBuffers();

  const PCBatchRecord* record_;
  PCRenderDevice* device_;
  PCMaterial* material_;
  const LightSet* lightSet_;
  MaterialInstance instance_;
};

}  // namespace zyn
