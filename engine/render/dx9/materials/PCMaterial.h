#pragma once
// The Direct3D 9 side of a loaded material: it checks the material data (the one layout both
// back ends read) and falls back to the device's "ErrorMaterial" data when the data or its
// shaders are unusable, keeps the pass masks for full opacity and for fading, and lists the
// ready textures its pass records' pixel stages own and the instance-texture categories they use.
//
//   zyn::PCMaterial* material = new zyn::PCMaterial(&host);
//   material->SetData(block, size);               // again on reload; the block is the material's now
//   uint32_t passes = material->GetPassMaskFor(opacity);
//   zyn::PCStreamDecl* decl = material->ApplyPass1(context, instance, block, variant, format, flags, 1.0f);
//   material->Release();

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"
#include "engine/render/dx11/materials/MaterialDataLayout.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/models/CommonMaterial.h"

namespace zyn {

class PCStreamDecl;
class RenderResource;
class ShaderLibrary;
class StreamRequestDecl;
class VertexDecl;
struct MaterialInstance;
struct MaterialParamBlock;
struct PCMaterialPassContext;

/// Caller flags of the apply operations: the depth pre-pass drew the depth target (pass 1
/// then draws slot 5), the winding is mirrored, the light set holds exactly eight lights, the
/// drawable is fading (set by the apply operation itself below full opacity).
constexpr uint32_t kMaterialCallerDepthPrepass = 1u << 0;
constexpr uint32_t kMaterialCallerEightLights = 1u << 4;
constexpr uint32_t kMaterialCallerFading = 1u << 6;

/// A shader library the loader holds whose table was built.
bool IsLoadedPCShaderLib(const ShaderLibrary* library);
/// A texture the loader holds whose device texture was made.
bool IsReadyPCTexture(const RenderResource* texture);
/// A texture resource the loader holds (made or not).
bool IsKnownPCTexture(const RenderResource* texture);
/// Marks a Direct3D 9 texture resource in use; other resources are left alone.
void TouchPCTexture(RenderResource* texture);

/// What materials ask of their device.
struct PCMaterialHost {
  /// The "ErrorMaterial" data every rejected block falls back to, or null.
  const void* errorData = nullptr;
  uint32_t errorSize = 0;
  /// The device's built-in libraries, which count as loaded.
  std::span<const ShaderLibrary* const> builtInLibraries;
  /// The stream requests the built-in data names, which count as sound.
  std::span<const StreamRequestDecl* const> builtInInputs;
  /// The device's own textures, which data may name beside the loaded ones.
  std::span<RenderResource* const> builtInTextures;
  bool (*textureKnown)(const RenderResource*) = &IsKnownPCTexture;
  bool (*shaderLoaded)(const ShaderLibrary*) = &IsLoadedPCShaderLib;
  bool (*textureReady)(const RenderResource*) = &IsReadyPCTexture;
  /// Tells a texture it is in use.
  void (*touchTexture)(RenderResource*) = &TouchPCTexture;
};

class PCMaterial final : public CommonMaterial {
 public:
  /// Distinct own textures a material lists; further ones are not listed.
  static constexpr uint32_t kMaxTextures = 4;
  /// The pass slot whose record takes part in the pass mask.
  static constexpr uint32_t kPassMaskRecordSlot = 7;

  /// An empty material (no data, empty masks); `host` outlives it.
  explicit PCMaterial(const PCMaterialHost* host) : host_(host) {}
  ~PCMaterial() override;
  PCMaterial(const PCMaterial&) = delete;
  PCMaterial& operator=(const PCMaterial&) = delete;

  bool Build(void* data, uint32_t size) override {
    SetData(data, size);
    return true;
  }
  /// Takes the block (from AllocPCDX11MaterialData; the previous one is given back) and uses
  /// the error data instead unless it is version 19 with the magic, lies within its size, has
  /// a pass record, every record names loaded shaders and known textures and its stream
  /// requests lie inside the data; then rebuilds masks and textures.
  void SetData(void* data, uint32_t size);
  void Release() override { delete this; }

  /// The data in use (own or the error material's), or null.
  const MaterialDataHeader* GetMaterialData() const { return view_.header; }
  bool UsesErrorData() const { return usesError_; }
  /// The record of pass slot 0-9, or null.
  const MaterialPassRecord* GetPassRecord(uint32_t slot) const {
    return slot < kMaterialPassCount ? view_.passes[slot] : nullptr;
  }
  uint32_t GetFullPassMask() const { return fullPassMask_; }
  uint32_t GetFadePassMask() const { return fadePassMask_; }
  /// The full-opacity mask at opacity 1 and above, else the fading one.
  uint32_t GetPassMaskFor(float opacity) const { return opacity >= 1.0f ? fullPassMask_ : fadePassMask_; }
  /// The blend word the material draws with while fading.
  uint32_t GetFadeBlendWord() const;

  uint32_t GetFlagsA() const override { return view_.header != nullptr ? view_.header->flagsA : 0; }
  uint32_t GetPassWord() const override { return fullPassMask_; }
  uint16_t GetPassMask(uint32_t which) const override {
    return static_cast<uint16_t>(which != 0 ? fadePassMask_ : fullPassMask_);
  }
  bool IsTessellated() const override { return false; }

  // The per-pass set-ups. Each takes the drawable's material instance (whose declaration of
  // the pass slot it remembers), the instance parameter block (may be null), the vertex-shader
  // variant (0 rigid, 1 and 2 skinned), the drawable's vertex format, the caller flags and the
  // opacity factor, and answers the declaration to draw with: the pass's own, or, when the
  // pass has none, the format's plain one after binding the device's flat-colour fallback.
  PCStreamDecl* ApplyPass1(PCMaterialPassContext& context, MaterialInstance& instance, const MaterialParamBlock* block,
                           uint32_t variant, const VertexDecl* format, uint32_t callerFlags, float opacityFactor);
  /// The light's depth pass: shadow maps when the context says so.
  PCStreamDecl* ApplyPass2(PCMaterialPassContext& context, MaterialInstance& instance, const MaterialParamBlock* block,
                           uint32_t variant, const VertexDecl* format, uint32_t callerFlags, float opacityFactor);
  /// The shadow-caster pass, always at full opacity.
  PCStreamDecl* ApplyPass7(PCMaterialPassContext& context, MaterialInstance& instance, const MaterialParamBlock* block,
                           uint32_t variant, const VertexDecl* format, uint32_t callerFlags, float opacityFactor);
  PCStreamDecl* ApplyPass10(PCMaterialPassContext& context, MaterialInstance& instance, const MaterialParamBlock* block,
                            uint32_t variant, const VertexDecl* format, uint32_t callerFlags, float opacityFactor);
  /// Draws pass slot `slot`.
  PCStreamDecl* ApplyPass12(PCMaterialPassContext& context, MaterialInstance& instance, const MaterialParamBlock* block,
                            uint32_t variant, const VertexDecl* format, uint32_t callerFlags, float opacityFactor,
                            uint32_t slot);
  /// Passes 4 (the bloom set-up), 5 and 6 (the predator set-up).
  PCStreamDecl* ApplyTranslucent(PCMaterialPassContext& context, uint32_t pass, MaterialInstance& instance,
                                 const MaterialParamBlock* block, uint32_t variant, const VertexDecl* format,
                                 uint32_t callerFlags, float opacityFactor);
  /// Tells the overrides the mask selects (bit i: override i) and every listed texture that
  /// they are in use.
  void TouchTextures(RenderResource* const* overrides, uint32_t mask) const;

  uint16_t GetTextureCount() const { return textureCount_; }
  RenderResource* GetTexture(uint32_t index) const { return index < textureCount_ ? textures_[index] : nullptr; }
  /// Bit c - 1 for each category c of a pixel stage's instance textures.
  uint16_t GetCategoryMask() const { return categoryMask_; }
  /// Bit `index` (category - 1) of the category mask.
  bool HasTextureCategory(uint32_t index) const { return index < 16 && (categoryMask_ >> index & 1u) != 0; }

 private:
  bool ShaderLoaded(uint32_t word) const;
  bool PassRecordsUsable(const MaterialDataLayoutView& view, const void* data, uint32_t size) const;
  /// None, a built-in request, or one lying wholly inside the data.
  bool InputsUsable(const StreamRequestDecl* request, const void* data, uint32_t size) const;
  /// Every binding names no texture, a built-in one or one the loader holds.
  bool BindingsUsable(const MaterialTextureBinding* bindings, uint32_t count) const;
  uint32_t PassMaskOf(uint32_t blendWord) const;
  void GatherTextures();
  void GiveBackOwnData();
  /// The instance's declaration of the slot, else the record's for the variant (remembered).
  PCStreamDecl* FindDeclaration(PCMaterialPassContext& context, MaterialInstance& instance, uint32_t slot,
                                uint32_t variant, const VertexDecl* format) const;
  /// FindDeclaration, or the fallback shaders in `colour` and the format's plain declaration.
  PCStreamDecl* DeclarationOrFallback(PCMaterialPassContext& context, MaterialInstance& instance, uint32_t slot,
                                      uint32_t variant, const VertexDecl* format, const Vector4& colour) const;
  bool IsCached(const PCMaterialPassContext& context, uint32_t key, const MaterialParamBlock* block,
                const MaterialInstance& instance, bool translucentVariant) const;
  void Remember(PCMaterialPassContext& context, uint32_t key, const MaterialParamBlock* block,
                const MaterialInstance& instance, bool translucentVariant) const;
  /// The slot's shaders: pixel table entry `pixelEntry`, vertex entry `vertexEntry`.
  void BindShaders(PCMaterialPassContext& context, const MaterialPassRecord& record, uint32_t pixelEntry,
                   uint32_t vertexEntry) const;
  void BindStages(PCMaterialPassContext& context, const MaterialPassRecord& record, const MaterialInstance& instance,
                  const MaterialParamBlock* block, bool pixel) const;
  StencilKey StencilOf(const MaterialInstance& instance) const;
  struct DrawnBlend {
    bool full;      ///< drawn at full opacity
    uint32_t word;  ///< the blend word it draws with
  };
  /// Applies the drawn opacity (the instance's times the factor) and answers the blend it draws
  /// with: the material's own at full opacity, else the fade word with the caller's fading flag.
  DrawnBlend ApplyDrawnOpacity(PCMaterialPassContext& context, const MaterialInstance& instance, float opacityFactor,
                               uint32_t* callerFlags) const;

  const PCMaterialHost* host_;
  MaterialDataLayoutView view_;
  void* ownData_ = nullptr;  // the block given, kept until replaced
  bool usesError_ = false;
  uint32_t fullPassMask_ = 0;
  uint32_t fadePassMask_ = 0;
  uint16_t textureCount_ = 0;
  uint16_t categoryMask_ = 0;
  RenderResource* textures_[kMaxTextures] = {};
};

}  // namespace zyn
