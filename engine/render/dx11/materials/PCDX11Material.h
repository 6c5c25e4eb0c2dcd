#pragma once
// The Direct3D 11 side of a loaded material: it checks the material data, falls back to the
// device's default (error) material data when the data or its shaders are unusable, derives
// the opaque and translucent pass masks, gathers the textures it references and the constant
// buffers of its pass records, and answers the tessellation questions of model drawing.
//
//   zyn::PCDX11Material* material = new zyn::PCDX11Material(&host);
//   material->SetData(block, size);              // again on reload; the block is the material's now
//   uint32_t passes = material->GetPassMaskOf(false);
//   material->Release();                         // destroyed two frames later

#include <cstdint>
#include <memory>

#include "engine/core/math/Vector.h"
#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/dx11/materials/MaterialDataLayout.h"
#include "engine/render/models/CommonMaterial.h"
#include "engine/render/resources/IHighlightableResource.h"

namespace zyn {

class PCDX11BuiltInShaderLibs;
class PCDX11DeviceManager;
class PCDX11ShaderLib;
class PCDX11StaticConstantBuffer;
class PCDX11WaveParticles;

/// What materials ask of their device.
struct PCDX11MaterialHost {
  /// The data every material falls back to (the error material's), or null.
  const void* defaultData = nullptr;
  uint32_t defaultSize = 0;
  /// The device's built-in libraries, which built-in pass records name; null: none.
  const PCDX11BuiltInShaderLibs* libraries = nullptr;
  /// Makes the pass records' constant buffers; null: none are made.
  PCDX11DeviceManager* manager = nullptr;
  /// "EnableTessellation".
  bool tessellation = false;
};

/// A block for material data, and its release: the blocks a material keeps.
void* AllocPCDX11MaterialData(uint32_t size);
void FreePCDX11MaterialData(void* data);

class PCDX11Material final : public CommonMaterial,
                             public IHighlightableResource,
                             public PCDX11RenderExternalResource {
 public:
  static constexpr uint32_t kConstantSlotsPerPass = 4;
  static constexpr uint32_t kConstantBufferRegisters = 32;
  /// Distinct textures a material keeps a reference to; further ones are not listed.
  static constexpr uint32_t kMaxTextures = 16;

  /// An empty material (no data, empty masks); `host` outlives it.
  explicit PCDX11Material(const PCDX11MaterialHost* host);
  ~PCDX11Material() override;

  /// SetData; the material keeps the block.
  bool Build(void* data, uint32_t size) override {
    SetData(data, size);
    return true;
  }
  /// Takes the block (from AllocPCDX11MaterialData; the previous one is given back), checks it
  /// and its pass records, and uses the host's default data instead when they are unusable;
  /// then computes the pass masks and builds the per-pass objects.
  void SetData(void* data, uint32_t size);
  /// Goes on the render device's deferred-release chain.
  void Release() override { QueueRelease(); }

  /// The data in use (the material's own or the default), or null.
  const MaterialDataHeader* GetMaterialData() const { return view_.header; }
  /// True when the default data stands in for the material's own.
  bool UsesDefaultData() const { return usesDefault_; }
  /// The record of a pass kind 0-9, or null.
  const MaterialPassRecord* GetPassRecord(uint32_t kind) const;
  const MaterialPassRecord* GetTessellationRecord() const { return tessellationRecord_; }
  /// The first pass record with a secondary record, or null.
  const MaterialPassRecord* GetFirstSecondaryRecord() const { return firstSecondary_; }

  uint32_t GetFlagsA() const override;
  uint32_t GetPassWord() const override { return opaqueMask_; }
  uint16_t GetPassMask(uint32_t which) const override;
  /// The opaque or the translucent pass mask.
  uint32_t GetPassMaskOf(bool translucent) const { return translucent ? translucentMask_ : opaqueMask_; }
  /// With separate masks (blend word bit 0) sets the chosen one; otherwise the opaque call
  /// sets both and the translucent call is ignored.
  void SetPassMask(uint32_t mask, bool translucent);
  /// The pass mask of geometry drawn with blend word `word`.
  uint32_t ComputePassMask(uint32_t word) const;
  /// The blend word of the material's translucency kind.
  uint32_t GetTranslucentBlendWord() const;

  /// "EnableTessellation" is on and flags A has the tessellated bit.
  bool IsTessellated() const override;
  /// "EnableTessellation" as the material's host has it.
  bool IsTessellationSettingOn() const { return host_ != nullptr && host_->tessellation; }
  /// The first secondary record's start distance plus fade length when tessellated, else 0.
  float GetTessellationFadeDistance() const;
  /// The tessellation record's mode when the fade distance exceeds `distance` and the
  /// setting is on, else 0.
  uint32_t GetTessellationMode(float distance) const;
  /// The distance the tessellation record's mode gives, or 0.
  float GetTessellationDistance() const;
  /// The distance from `point` to the box, 0 inside it, and 0 when `onlyTessellated` asks for
  /// a tessellated material and the mode at distance 0 is 0.
  float GetBoxDistance(const Vector3& boxMinimum, const Vector3& boxMaximum, const Vector3& point,
                       bool onlyTessellated) const;

  uint16_t GetTextureCount() const { return textureCount_; }
  RenderResource* GetTexture(uint32_t index) const { return index < textureCount_ ? textures_[index] : nullptr; }
  /// Bit k - 1 for each texture kind k a pass record binds.
  uint32_t GetTextureKindMask() const { return textureKindMask_; }
  /// A pass record's constant buffer: slot 0 vertex, 1 pixel, 2 hull, 3 domain; or null.
  PCDX11StaticConstantBuffer* GetConstantBuffer(uint32_t kind, uint32_t slot) const;
  /// The material's wave particles, made on the first call (drawing side): they go with the
  /// material, so a reloaded or released material takes its particle buffers with it.
  PCDX11WaveParticles& GetWaveParticles() const;

 private:
  bool ShaderIsLoaded(uint32_t word) const;
  bool PassRecordsUsable(const MaterialDataLayoutView& view) const;
  void UseDefaultData();
  void FindTessellationRecords();
  void BuildPassObjects();
  void AddTextures(const MaterialTextureBinding* bindings, uint32_t count);
  void AddConstantBuffer(uint32_t kind, uint32_t slot, uint32_t registers, const uint8_t* constants);
  void DestroyPassObjects();
  void GiveBackOwnData();

  uint32_t opaqueMask_ = 0;
  uint32_t translucentMask_ = 0;
  const PCDX11MaterialHost* host_;
  MaterialDataLayoutView view_;
  void* ownData_ = nullptr;  // the block given, kept until replaced
  bool usesDefault_ = false;
  uint16_t textureCount_ = 0;
  uint32_t textureKindMask_ = 0;
  RenderResource* textures_[kMaxTextures] = {};
  std::unique_ptr<PCDX11StaticConstantBuffer> constants_[kMaterialPassCount][kConstantSlotsPerPass];
  const MaterialPassRecord* tessellationRecord_ = nullptr;
  const MaterialPassRecord* firstSecondary_ = nullptr;
  // Drawing-side state of a const material, as the draw functions hold it.
  mutable std::unique_ptr<PCDX11WaveParticles> waveParticles_;
};

}  // namespace zyn
