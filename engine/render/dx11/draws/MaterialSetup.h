#pragma once
// The material binding cache of the per-pass draw functions: each function set sets a
// drawable's material up with its own setup kind (shaders of the chosen pass record, blend,
// depth, culling, fade constants, input layout and textures) and consecutive drawables of the
// same kind, material, (flags, column) word and tessellation choice skip the binding. Anything
// that binds state behind the cache's back calls Invalidate, so the next setup starts over.
//
//   zyn::PCDX11StreamDecl* layout = zyn::MaterialSetup::Get().Setup(functionSet, request, device);
//   zyn::MaterialSetup::Invalidate();     // after a shadow map, a flagged primitive, an effect
//
// Process-wide and used by the thread that draws.

#include <cstdint>

namespace zyn {

class PCDX11Material;
class PCDX11RenderDevice;
class PCDX11StreamDecl;
class VertexDecl;
struct GroupTextureSet;
struct MaterialPassRecord;

/// What one drawable asks its material setup for.
struct MaterialSetupRequest {
  PCDX11Material* material = nullptr;
  const GroupTextureSet* textures = nullptr;
  const VertexDecl* format = nullptr;
  uint32_t column = 0;
  /// Bit 1 the front-face (mirrored) bit, kNoTessellation a shadow view's draw.
  uint32_t drawFlags = 0;
  float alpha = 1.0f;
  float viewDistance = 0.0f;
  /// A later member of an instanced run (its slot) keeps the run's pass record.
  uint32_t instanceSlot = 0;
  /// The draw's parameter data (kParameterRegisters registers of four floats), or null for zeros.
  const float* parameters = nullptr;
};

class MaterialSetup {
 public:
  /// Setup kinds: depth, shadow caster, lit opaque, lit blended, alpha bloom, built-in,
  /// normal buffer, and the kind after Invalidate.
  static constexpr uint32_t kKindDepth = 1;
  static constexpr uint32_t kKindShadowCaster = 2;
  static constexpr uint32_t kKindLitOpaque = 4;
  static constexpr uint32_t kKindLitBlended = 5;
  static constexpr uint32_t kKindAlphaBloom = 7;
  static constexpr uint32_t kKindBuiltIn = 8;
  static constexpr uint32_t kKindNormalBuffer = 10;
  static constexpr uint32_t kKindInvalid = 21;
  static constexpr uint32_t kNoFlagsWord = 0xFFFFFFFFu;
  /// Draw flags: the front-face bit, and no tessellation (shadow views).
  static constexpr uint32_t kFrontFace = 0x2;
  static constexpr uint32_t kNoTessellation = 0x40000;
  /// The opaque blend word of the depth passes' built-in pixel shader.
  static constexpr uint32_t kDepthBlendWord = 0x7010010;
  static constexpr uint32_t kBlendedDepthWord = 0x6010010;
  /// The registers of a draw's parameter data and of an instance slot's block of uber
  /// buffer 4, and the register the pass records' constant ranges count from.
  static constexpr uint32_t kParameterRegisters = 24;
  static constexpr uint32_t kParameterRangeBase = 8;

  /// The one cache.
  static MaterialSetup& Get();
  /// Forgets what was bound: kind 21, flags word -1, no material, layout, tessellation or
  /// fade; the pass-record index, the opaque flag and the shadow words stay.
  static void Invalidate();
  /// The setup kind of a function set (0 for sets without one).
  static uint32_t KindOf(uint32_t functionSet);
  /// True for a blend word that draws opaque: no blending, blend mode 7, alpha test not 5.
  static bool IsOpaqueBlendWord(uint32_t word);

  /// Sets the request's material up for the function set through the device's state
  /// manager; answers the input layout (null: the draw is not made).
  PCDX11StreamDecl* Setup(uint32_t functionSet, const MaterialSetupRequest& request, PCDX11RenderDevice* device);

  /// Takes the kind, forgetting the last setup when it differs (kind 8's built-in draws).
  void Enter(uint32_t kind);

  /// Written by a light's shadow-map drawing: the vertex-column offset and the domain entry.
  void SetShadowWords(uint32_t columnOffset, uint32_t domainIndex) {
    shadowColumnOffset_ = columnOffset;
    shadowDomainIndex_ = domainIndex;
  }

  uint32_t GetKind() const { return kind_; }
  uint32_t GetPassRecordIndex() const { return passRecordIndex_; }
  bool WasOpaque() const { return opaque_; }
  /// Setups that bound everything since the process started (tests read it).
  uint32_t GetFullSetupCount() const { return fullSetups_; }

 private:
  /// The pass record the kind draws with, and its index.
  const MaterialPassRecord* ChoosePassRecord(uint32_t kind, const MaterialSetupRequest& request, float fade,
                                             uint32_t* index) const;
  void BindShaders(uint32_t kind, const MaterialPassRecord& record, const MaterialSetupRequest& request, bool tessellate,
                   uint32_t blendWord, PCDX11RenderDevice* device) const;
  void BindState(uint32_t kind, const MaterialSetupRequest& request, uint32_t blendWord, PCDX11RenderDevice* device) const;
  /// The pass record's textures (slot 0 only) and the draw's constant ranges for its slot.
  void BindStages(const MaterialPassRecord& record, const MaterialSetupRequest& request, bool pixelStage,
                  PCDX11RenderDevice* device) const;
  void CopyParameterRanges(const MaterialPassRecord& record, const MaterialSetupRequest& request,
                           PCDX11RenderDevice* device) const;
  float ApplyFade(const MaterialSetupRequest& request, bool depthBias, PCDX11RenderDevice* device) const;

  uint32_t kind_ = kKindInvalid;
  uint32_t flagsWord_ = kNoFlagsWord;
  const PCDX11Material* material_ = nullptr;
  const GroupTextureSet* textures_ = nullptr;
  const VertexDecl* format_ = nullptr;
  bool tessellation_ = false;
  PCDX11StreamDecl* layout_ = nullptr;
  const MaterialPassRecord* record_ = nullptr;
  bool fading_ = false;
  uint32_t passRecordIndex_ = 0;
  bool opaque_ = false;
  uint32_t shadowColumnOffset_ = 0;
  uint32_t shadowDomainIndex_ = 0;
  uint32_t fullSetups_ = 0;
};

}  // namespace zyn
