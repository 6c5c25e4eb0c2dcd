#pragma once
// The drawable of one immediate primitive batch drawn with a material (drawable type 3): the
// device's queued vertex and indexed draws make it in frame memory, and the passes draw it
// through type 3's functions, setting its material up like any other drawable and drawing
// its vertices, its indices, or quads through the device's shared quad indices in chunks of
// 1,000.
//
//   IRenderDrawable* primitive = zyn::MakeNGAPrimitive(device, queuedDraw);
//   zyn::RegisterPrimitiveDrawFunctions(device, typeId);   // at device construction

#include <cstdint>

#include "engine/render/dx11/draws/PCDX11PrimitiveQueue.h"
#include "engine/render/models/CommonMaterial.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class CommonRenderDevice;
class PCDX11Material;
class PCDX11StateManager;
class PCDX11StreamDecl;

class PCDX11NGAPrimitive final : public IRenderDrawable {
 public:
  static constexpr uint16_t kPrimitiveType = 3;
  /// Description flags: colour writes off (and the binding cache reset) after the draw.
  static constexpr uint32_t kNoColourWrites = 0x100;
  /// The flags the texture set keeps of the description's.
  static constexpr uint32_t kTextureSetFlags = 0x20000540;
  /// Quads drawn at once through the shared quad indices, and the second winding's offset.
  static constexpr uint32_t kQuadChunk = 1000;
  static constexpr uint32_t kSecondWindingIndices = 6000;

  PCDX11NGAPrimitive(PCDX11RenderDevice* device, const PCDX11QueuedDraw& draw, GroupTextureSet* textures);

  /// Drawn only through the registered functions.
  void Draw(uint32_t, IRenderDrawable*) override {}
  bool Compare(uint32_t, IRenderDrawable*) override { return true; }

  /// Draws the primitive with the layout (nothing without one): its vertices, its indices, or
  /// its quads through the shared quad indices; twice (front faces culled, then back) when
  /// two-sided. Answers the draw calls made.
  /// With stereo on, the draw is shifted as its description asks and the shift undone after.
  uint32_t DrawPrimitive(PCDX11StateManager* state, PCDX11StreamDecl* layout, bool twoSided, bool frontFace) const;

  PCDX11RenderDevice* device;
  const DrawParamBlock* description;
  PCDX11PrimitiveSetup setup;
  PCDX11Material* material;
  PCDX11DrawBuffers buffers;
  uint32_t firstIndex;
  GroupTextureSet* textures;

  /// Stereo around a draw: the description's stereo depth, and its separation and convergence
  /// (none for flat descriptions and materials); true when it set an override. The end puts
  /// the depth back and clears the override it set.
  bool BeginStereo(PCDX11StateManager* state) const;
  void EndStereo(PCDX11StateManager* state, bool overridden) const;

 private:
  uint32_t DrawBuffers(PCDX11StateManager* state, PCDX11StreamDecl* layout, bool twoSided, bool frontFace) const;
};

/// A primitive of the queued draw in the device's frame memory, or null (frame memory full).
IRenderDrawable* MakeNGAPrimitive(PCDX11RenderDevice* device, const PCDX11QueuedDraw& draw);
/// Fills type `typeId`'s column: the compare function (by material, then description) and the
/// draw functions of sets 1, 2, 4, 5, 6, 7 and 10.
void RegisterPrimitiveDrawFunctions(CommonRenderDevice* device, uint32_t typeId);

}  // namespace zyn
