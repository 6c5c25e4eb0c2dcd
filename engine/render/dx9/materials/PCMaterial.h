#pragma once
// The Direct3D 9 side of a loaded material: it checks the material data (the one layout both
// back ends read) and falls back to the device's "ErrorMaterial" data when the data or its
// shaders are unusable, keeps the pass masks for full opacity and for fading, and lists the
// ready textures its pass records' pixel stages own and the instance-texture categories they use.
//
//   zyn::PCMaterial* material = new zyn::PCMaterial(&host);
//   material->SetData(block, size);               // again on reload; the block is the material's now
//   uint32_t passes = material->GetPassMaskFor(opacity);
//   material->Release();

#include <cstdint>
#include <span>

#include "engine/render/dx11/materials/MaterialDataLayout.h"
#include "engine/render/models/CommonMaterial.h"

namespace zyn {

class RenderResource;
class ShaderLibrary;

/// A shader library the loader holds whose table was built.
bool IsLoadedPCShaderLib(const ShaderLibrary* library);
/// A texture the loader holds whose device texture was made.
bool IsReadyPCTexture(const RenderResource* texture);

/// What materials ask of their device.
struct PCMaterialHost {
  /// The "ErrorMaterial" data every rejected block falls back to, or null.
  const void* errorData = nullptr;
  uint32_t errorSize = 0;
  /// The device's built-in libraries, which count as loaded.
  std::span<const ShaderLibrary* const> builtInLibraries;
  bool (*shaderLoaded)(const ShaderLibrary*) = &IsLoadedPCShaderLib;
  bool (*textureReady)(const RenderResource*) = &IsReadyPCTexture;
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
  /// a pass record and every record names loaded shaders; then rebuilds masks and textures.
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

  uint16_t GetTextureCount() const { return textureCount_; }
  RenderResource* GetTexture(uint32_t index) const { return index < textureCount_ ? textures_[index] : nullptr; }
  /// Bit c - 1 for each category c of a pixel stage's instance textures.
  uint16_t GetCategoryMask() const { return categoryMask_; }
  /// Bit `index` (category - 1) of the category mask.
  bool HasTextureCategory(uint32_t index) const { return index < 16 && (categoryMask_ >> index & 1u) != 0; }

 private:
  bool ShaderLoaded(uint32_t word) const;
  bool PassRecordsUsable(const MaterialDataLayoutView& view) const;
  uint32_t PassMaskOf(uint32_t blendWord) const;
  void GatherTextures();
  void GiveBackOwnData();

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
