// The per-pass set-ups of Direct3D 9 materials: which pass slot a drawable draws, its blend,
// depth, cull and stencil state, its shaders and stages, and the declaration it draws with.
#include <algorithm>
#include <bit>

#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/MaterialShaderInputs.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/materials/PCMaterialPassContext.h"
#include "engine/render/dx9/materials/PCMaterialPassSetup.h"
#include "engine/render/dx9/materials/PCMaterialStages.h"
#include "engine/render/dx9/materials/PCMaterialStates.h"
#include "engine/render/params/VertexDecl.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {

namespace d3d = platform::d3d;

// Pass kinds of the material state cache.
constexpr uint32_t kKindOpaque = 1;
constexpr uint32_t kKindDepth = 2;
constexpr uint32_t kKindBloom = 4;
constexpr uint32_t kKindPredator = 5;
constexpr uint32_t kKindShadowCaster = 7;
constexpr uint32_t kKindLightBuffer = 10;
constexpr uint32_t kKindSlot = 12;
constexpr uint32_t kBloomPass = 4;
// Pass slots.
constexpr uint32_t kSlotOpaque = 0;
// Despite the name, also drawn at full opacity when the blend word is not plain opaque.
constexpr uint32_t kSlotFaded = 1;
constexpr uint32_t kSlotDepth = 2;
constexpr uint32_t kSlotTranslucent = 3;
constexpr uint32_t kSlotShadowCaster = 4;
constexpr uint32_t kSlotDepthPrepass = 5;
constexpr uint32_t kSlotLightBuffer = 7;
constexpr uint32_t kSlotBlended = 8;
// Blend words and references.
constexpr uint32_t kBlendWordOpaque = 0x07010010;
constexpr uint32_t kBlendWordAlphaTested = 0x06010010;
constexpr uint32_t kBlendWordTranslucentFade = 0x06540541;
constexpr uint32_t kOpaqueReference = 128;
constexpr uint32_t kFadeReference = 1;
constexpr uint32_t kAlphaTestMask = 7;
constexpr uint32_t kBlendOpFieldMask = 0xE;
// Compared after masking with 0xE, which drops bit 0, so low nibbles 10 and 11 both count as the
// additive test.
constexpr uint32_t kBlendOpFieldAdditiveTest = 10;
constexpr uint32_t kBlendFactorFieldMask = 0xF;
constexpr uint32_t kBlendSourceSrcAlpha = 4;
constexpr uint32_t kBlendDestinationOne = 1;
constexpr uint32_t kPredatorConstantShift = 29;
constexpr uint32_t kPredatorConstantMask = 3;
// Material flags.
constexpr uint32_t kMaterialFlagBloomAlpha = 0x1;
constexpr uint32_t kMaterialFlagLightBufferOwnBlend = 0x20;
// Pass record flags: capture the scene's colour before drawing.
constexpr uint32_t kRecordCaptureColour = 1u << 3;
// Colour writes.
constexpr uint32_t kColourWriteAll = 15;
constexpr uint32_t kColourWriteAlpha = 8;
// Pixel registers and entries.
constexpr uint32_t kSceneConstantRegister = 0;
constexpr uint32_t kAlphaThresholdRegister = 99;
constexpr uint32_t kErrorColourRegister = 5;
constexpr uint32_t kBloomPixelEntry = 4;
// The variant sits above the caller flags, so those must stay below 256 or two different draws
// could share a key.
constexpr uint32_t kKeyVariantShift = 8;
constexpr float kReferenceScale = 1.0f / 255.0f;
// The flat colours a pass without a declaration draws in.
constexpr Vector4 kMissingOpaque{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Vector4 kMissingLightBuffer{0.0f, 1.0f, 1.0f, 0.0f};
constexpr Vector4 kMissingTranslucent{0.0f, 1.0f, 1.0f, 1.0f};

/// No blending, no alpha test and not the additive-test operation.
bool IsPlainOpaque(uint32_t word) {
  return (word & kBlendOn) == 0 && (word >> kAlphaTestShift & kAlphaTestMask) == kAlphaTestOff &&
         (word & kBlendOpFieldMask) != kBlendOpFieldAdditiveTest;
}

// A null library, or one that is not a PCShaderLib, fails the cast and yields no table.
const PCShaderTable* TableOf(Ptr32<const ShaderLibrary> library) {
  const auto* own = dynamic_cast<const PCShaderLib*>(library.Get());
  return own != nullptr ? own->GetTable() : nullptr;
}

PCPixelShader* PixelShaderOf(Ptr32<const ShaderLibrary> library, uint32_t entry) {
  const PCShaderTable* table = TableOf(library);
  // The kind check is what makes the static_cast below valid: a vertex library in a pixel slot
  // gives null instead of a shader of the wrong type.
  if (table == nullptr || !table->IsPixel()) return nullptr;
  return static_cast<PCPixelShader*>(table->GetShader(entry));
}

PCVertexShader* VertexShaderOf(Ptr32<const ShaderLibrary> library, uint32_t entry) {
  const PCShaderTable* table = TableOf(library);
  if (table == nullptr || table->IsPixel()) return nullptr;
  return static_cast<PCVertexShader*>(table->GetShader(entry));
}

// Variant 2 with caller flags 0x41 gives 0x200 | 0x41 = 0x241.
uint32_t KeyOf(uint32_t variant, uint32_t callerFlags) { return variant << kKeyVariantShift | callerFlags; }

bool Mirrored(uint32_t callerFlags) { return (callerFlags & kMaterialCallerMirrored) != 0; }

/// The rigid or the skinned entry of a two-entry built-in table.
uint32_t RigidOrSkinned(uint32_t variant) { return variant == 0 ? 0u : 1u; }

}  // namespace

void UseMaterialErrorShader(PCMaterialPassContext& context, uint32_t variant, const Vector4& colour) {
  PCStateManager& states = *context.states;
  // A variant past the last one uses the last error vertex shader rather than reading beyond the
  // array.
  states.SetVertexShader(context.shaders.errorVertex[std::min(variant, kMaterialShaderVariants - 1)]);
  states.SetPixelShader(context.shaders.solidPixel);
  states.SetPixelShaderConstant(kErrorColourRegister, colour.x, colour.y, colour.z, colour.w);
}

// The remembered declaration is filed by slot alone. Once made, it is returned whatever variant or
// format comes later, so an instance must keep both unchanged while the entry stands. The slot
// indexes the array unchecked, which is why callers pass only values below kMaterialPassCount.
PCStreamDecl* PCMaterial::FindDeclaration(PCMaterialPassContext& context, MaterialInstance& instance, uint32_t slot,
                                          uint32_t variant, const VertexDecl* format) const {
  if (instance.declarations[slot] != nullptr) return instance.declarations[slot];
  const MaterialPassRecord* record = GetPassRecord(slot);
  if (record == nullptr || format == nullptr || variant >= MaterialPassRecord::kInputListCount) return nullptr;
  const PCShaderInputs* inputs = context.inputs->Get(record->inputs[variant].Get());
  if (inputs == nullptr) return nullptr;
  PCStreamDecl* declaration = context.declarations->GetForShader(*format, *inputs);
  // A null result is stored as null, so the next call simply tries again.
  instance.declarations[slot] = declaration;
  return declaration;
}

// The apply operations call this last on purpose: the fallback has to replace the shaders they
// have just bound. Only shaders and the colour constant change here, so the blend, depth and cull
// state set before stays in force. With a null format the error shaders are still bound but the
// answer is null.
PCStreamDecl* PCMaterial::DeclarationOrFallback(PCMaterialPassContext& context, MaterialInstance& instance,
                                                uint32_t slot, uint32_t variant, const VertexDecl* format,
                                                const Vector4& colour) const {
  PCStreamDecl* declaration = FindDeclaration(context, instance, slot, variant, format);
  if (declaration != nullptr) return declaration;
  // A drawable the cache lets through draws the same fallback again, so it stays valid.
  UseMaterialErrorShader(context, variant, colour);
  return format != nullptr ? context.declarations->Get(*format) : nullptr;
}

// Block and instance are compared by address, so a change to their contents at the same address
// still counts as cached. The context's shadowMapPass, lightKindOffset and shadowMode are not
// compared either; whoever changes one of these between draws of the same pass has to reset the
// cache.
bool PCMaterial::IsCached(const PCMaterialPassContext& context, uint32_t key, const MaterialParamBlock* block,
                          const MaterialInstance& instance, bool translucentVariant) const {
  const MaterialStateCache& cache = *context.cache;
  return cache.material == this && cache.key == key && cache.block == block && cache.instance == &instance &&
         cache.translucentVariant == translucentVariant;
}

// Called only after every state of the draw is bound, since a match lets the next draw skip all of
// them. ApplyPass7 and ApplyPass12 neither ask nor fill the cache and bind afresh each time.
void PCMaterial::Remember(PCMaterialPassContext& context, uint32_t key, const MaterialParamBlock* block,
                          const MaterialInstance& instance, bool translucentVariant) const {
  MaterialStateCache& cache = *context.cache;
  cache.material = this;
  cache.key = key;
  cache.block = block;
  cache.instance = &instance;
  cache.translucentVariant = translucentVariant;
}

// Binds a null shader when the library has no table of the right kind. Callers that want one of
// the device's own pixel shaders set it after this call, or it would be overwritten.
void PCMaterial::BindShaders(PCMaterialPassContext& context, const MaterialPassRecord& record, uint32_t pixelEntry,
                             uint32_t vertexEntry) const {
  context.states->SetPixelShader(PixelShaderOf(record.pixel, pixelEntry));
  context.states->SetVertexShader(VertexShaderOf(record.vertex, vertexEntry));
}

// The vertex stage is bound every time. Callers pass false for `pixel` on plain opaque draws,
// leaving the pixel stage's bindings as they were.
void PCMaterial::BindStages(PCMaterialPassContext& context, const MaterialPassRecord& record,
                            const MaterialInstance& instance, const MaterialParamBlock* block, bool pixel) const {
  if (pixel) BindMaterialStage(MaterialStage::Pixel, record, &instance.textures, block, true, *context.stages);
  BindMaterialStage(MaterialStage::Vertex, record, &instance.textures, block, true, *context.stages);
}

// Needs a non-null header, and has to run before KeyOf because it may add the fading flag to the
// caller flags; that flag keeps faded and full draws of one instance apart in the cache. An
// instance at 0.5 with factor 1.0 draws at 0.5: the flag (0x40) is set and the fade word is used.
PCMaterial::DrawnBlend PCMaterial::ApplyDrawnOpacity(PCMaterialPassContext& context, const MaterialInstance& instance,
                                                     float opacityFactor, uint32_t* callerFlags) const {
  const float opacity = instance.opacity * opacityFactor;
  // The opacity is not part of the cache key, so it is applied on every draw, before the callers'
  // cache check.
  ApplyMaterialOpacity(*context.states, *context.cache,
                       {opacity, instance.flags, instance.depthBoundsMin, instance.depthBoundsMax});
  const bool full = opacity >= 1.0f;
  if (!full) *callerFlags |= kMaterialCallerFading;
  return {full, full ? view_.header->blendWord : GetFadeBlendWord()};
}

StencilKey PCMaterial::StencilOf(const MaterialInstance& instance) const {
  // The instance's override replaces the whole key; nothing is merged with the material's own
  // states.
  if (instance.stencilOverride != nullptr) return *instance.stencilOverride;
  StencilKey key;
  std::copy(std::begin(view_.header->blendStates), std::end(view_.header->blendStates), key.begin());
  return key;
}

PCStreamDecl* PCMaterial::ApplyPass1(PCMaterialPassContext& context, MaterialInstance& instance,
                                     const MaterialParamBlock* block, uint32_t variant, const VertexDecl* format,
                                     uint32_t callerFlags, float opacityFactor) {
  PCStateManager& states = *context.states;
  if (BeginMaterialPassKind(*context.cache, kKindOpaque)) states.SetStencilState(kInitialStencilKey);
  // No data means no pass record, so unless the instance remembers a slot 0 declaration this ends
  // in the flat red fallback.
  if (view_.header == nullptr) return DeclarationOrFallback(context, instance, 0, variant, format, kMissingOpaque);
  const MaterialDataHeader& header = *view_.header;
  const auto [full, word] = ApplyDrawnOpacity(context, instance, opacityFactor, &callerFlags);
  const bool prepass = (callerFlags & kMaterialCallerDepthPrepass) != 0;
  const bool plainAtFull = full && IsPlainOpaque(word);
  // The pre-pass choice wins over everything else. An opaque material drawn at half opacity is not
  // plain at full, so it takes slot 1 rather than slot 0.
  const uint32_t slot = prepass ? kSlotDepthPrepass : (plainAtFull ? kSlotOpaque : kSlotFaded);
  const MaterialPassRecord* record = GetPassRecord(slot);
  const uint32_t key = KeyOf(variant, callerFlags);
  if (record != nullptr && !IsCached(context, key, block, instance, false)) {
    // Must precede the branches below, as the first of them swaps the material's pixel shader for
    // the device's own.
    BindShaders(context, *record, 0, variant);
    // Tested before the pre-pass case, so a material with exactly this word needs no alpha
    // threshold even when it draws slot 5.
    if (word == kBlendWordOpaque) {
      states.SetBlendState(kBlendWordOpaque, kOpaqueReference, 0);
      states.SetPixelShader(context.shaders.opaquePixel[RigidOrSkinned(variant)]);
    } else if (prepass) {
      states.SetBlendState(kBlendWordOpaque, kOpaqueReference, 0);
      // Scales the byte reference to the range the shader's alpha has: 128 becomes about 0.502,
      // and anything above 255 is held at 1.
      const float threshold = std::min(static_cast<float>(header.alphaReference) * kReferenceScale, 1.0f);
      states.SetPixelShaderConstant(kAlphaThresholdRegister, threshold, 0.0f, 0.0f, 0.0f);
    } else if ((word & kBlendOn) != 0) {
      // Blending has no place in the opaque pass: it alpha-tests instead.
      states.SetBlendState(kBlendWordAlphaTested, header.alphaReference, 0);
    } else {
      states.SetBlendState(word, header.level, header.blendFactor);
    }
    const MaterialCull cull = MaterialCullMode(header.flagsA, instance.flags, MaterialCullPass::Opaque, false);
    states.SetCullMode(static_cast<uint32_t>(cull), Mirrored(callerFlags));
    BindStages(context, *record, instance, block, !plainAtFull);
    Remember(context, key, block, instance, false);
  }
  return DeclarationOrFallback(context, instance, slot, variant, format, kMissingOpaque);
}

PCStreamDecl* PCMaterial::ApplyPass2(PCMaterialPassContext& context, MaterialInstance& instance,
                                     const MaterialParamBlock* block, uint32_t variant, const VertexDecl* format,
                                     uint32_t callerFlags, float opacityFactor) {
  PCStateManager& states = *context.states;
  BeginMaterialPassKind(*context.cache, kKindDepth);
  if (view_.header == nullptr) return DeclarationOrFallback(context, instance, 0, variant, format, kMissingOpaque);
  const MaterialDataHeader& header = *view_.header;
  const auto [full, word] = ApplyDrawnOpacity(context, instance, opacityFactor, &callerFlags);
  // Unlike ApplyPass1 this looks at the word alone, so a fading draw also counts as plain when its
  // fade word does.
  const bool plain = IsPlainOpaque(word);
  const bool shadow = context.shadowMapPass;
  // Shadow maps share slots 0 and 1 with the opaque pass; other depth draws use slot 2 whatever
  // the blend.
  const uint32_t slot = shadow ? (plain ? kSlotOpaque : kSlotFaded) : kSlotDepth;
  const MaterialPassRecord* record = GetPassRecord(slot);
  const uint32_t key = KeyOf(variant, callerFlags);
  if (record != nullptr && !IsCached(context, key, block, instance, false)) {
    // The offset is combined by OR, which works as an addition only while its low bits are clear:
    // offset 4 with variant 2 selects entry 6.
    BindShaders(context, *record, 0, context.lightKindOffset | variant);
    if (plain) {
      // Replaces the material's pixel shader bound just above; the pixel stage is then not bound
      // for this draw.
      states.SetPixelShader(context.shaders.depthPixel[shadow ? 1 : 0]);
      states.SetBlendState(kBlendWordOpaque, kOpaqueReference, 0);
    } else if ((word & kBlendOn) != 0) {
      states.SetBlendState(kBlendWordAlphaTested, header.alphaReference, 0);
    } else {
      states.SetBlendState(word, header.level, header.blendFactor);
    }
    states.SetCullMode(static_cast<uint32_t>(MaterialCull::None), Mirrored(callerFlags));
    BindStages(context, *record, instance, block, !plain);
    Remember(context, key, block, instance, false);
  }
  return DeclarationOrFallback(context, instance, slot, variant, format, kMissingOpaque);
}

PCStreamDecl* PCMaterial::ApplyPass7(PCMaterialPassContext& context, MaterialInstance& instance,
                                     const MaterialParamBlock* block, uint32_t variant, const VertexDecl* format,
                                     uint32_t callerFlags, float /*opacityFactor*/) {
  PCStateManager& states = *context.states;
  BeginMaterialPassKind(*context.cache, kKindShadowCaster);
  if (view_.header == nullptr) return DeclarationOrFallback(context, instance, 0, variant, format, kMissingOpaque);
  const MaterialDataHeader& header = *view_.header;
  // Casters draw whole whatever their opacity.
  ApplyMaterialOpacity(states, *context.cache, {1.0f, instance.flags, instance.depthBoundsMin, instance.depthBoundsMax});
  const MaterialPassRecord* record = GetPassRecord(kSlotShadowCaster);
  if (record != nullptr) {
    ApplyMaterialCullAndStencil(states, header.flagsA, instance.flags, MaterialCullPass::WithStencil,
                                StencilOf(instance), Mirrored(callerFlags));
    // Casters blend by the header's second word, so neither the main blend word nor the fade word
    // has a say here.
    states.SetBlendState(header.secondBlendWord, 0, 0);
    BindShaders(context, *record, 0, variant);
    BindStages(context, *record, instance, block, true);
  }
  return DeclarationOrFallback(context, instance, kSlotShadowCaster, variant, format, kMissingOpaque);
}

PCStreamDecl* PCMaterial::ApplyPass10(PCMaterialPassContext& context, MaterialInstance& instance,
                                      const MaterialParamBlock* block, uint32_t variant, const VertexDecl* format,
                                      uint32_t callerFlags, float opacityFactor) {
  PCStateManager& states = *context.states;
  // These states are set when the pass kind begins, not for each material. The scene constant and
  // the colour mask are not set again below, so nothing drawn within the pass may leave them
  // changed.
  if (BeginMaterialPassKind(*context.cache, kKindLightBuffer)) {
    states.SetStencilState(kInitialStencilKey);
    states.SetDepthState(d3d::kCompare9LessEqual, 1);
    const Vector4 scene = context.scene->GetPixelConstant0();
    states.SetPixelShaderConstant(kSceneConstantRegister, scene.x, scene.y, scene.z, scene.w);
    states.SetColourWriteMask(kColourWriteAll);
  }
  if (view_.header == nullptr) return DeclarationOrFallback(context, instance, 0, variant, format, kMissingLightBuffer);
  const MaterialDataHeader& header = *view_.header;
  const auto [full, word] = ApplyDrawnOpacity(context, instance, opacityFactor, &callerFlags);
  const MaterialPassRecord* record = GetPassRecord(kSlotLightBuffer);
  const uint32_t key = KeyOf(variant, callerFlags);
  if (record != nullptr && !IsCached(context, key, block, instance, false)) {
    const bool blends = (word & kBlendOn) != 0;
    if (IsPlainOpaque(word)) {
      states.SetBlendState(kBlendWordOpaque, kOpaqueReference, 0);
      states.SetDepthState(d3d::kCompare9LessEqual, 1);
    } else if (!blends && (word & kBlendOpFieldMask) == kBlendOpFieldAdditiveTest) {
      states.SetBlendState(kBlendWordOpaque, kOpaqueReference, 0);
      // An equal test lets through only pixels whose depth is already in the buffer, so this
      // branch relies on an earlier pass having drawn the same geometry.
      states.SetDepthState(d3d::kCompare9Equal, 0);
    } else if ((header.flagsA & kMaterialFlagLightBufferOwnBlend) != 0) {
      // A material with this flag keeps its own blend, with the alpha reference in place of the
      // level used by the other passes.
      states.SetBlendState(word, header.alphaReference, header.blendFactor);
      states.SetDepthState(d3d::kCompare9LessEqual, 1);
    } else {
      // Reached by blending or alpha-tested materials without the flag: they are drawn unblended,
      // and only where their depth is already laid down.
      states.SetBlendState(kBlendWordOpaque, kOpaqueReference, 0);
      states.SetDepthState(d3d::kCompare9Equal, 0);
    }
    BindShaders(context, *record, 0, variant);
    ApplyMaterialCullAndStencil(states, header.flagsA, instance.flags, MaterialCullPass::Pass10WithStencil,
                                StencilOf(instance), Mirrored(callerFlags));
    BindStages(context, *record, instance, block, true);
    Remember(context, key, block, instance, false);
  }
  return DeclarationOrFallback(context, instance, kSlotLightBuffer, variant, format, kMissingLightBuffer);
}

PCStreamDecl* PCMaterial::ApplyPass12(PCMaterialPassContext& context, MaterialInstance& instance,
                                      const MaterialParamBlock* block, uint32_t variant, const VertexDecl* format,
                                      uint32_t callerFlags, float /*opacityFactor*/, uint32_t slot) {
  PCStateManager& states = *context.states;
  BeginMaterialPassKind(*context.cache, kKindSlot);
  // An out-of-range slot is turned into slot 0 here, before it could index the instance's
  // declarations.
  if (view_.header == nullptr || slot >= kMaterialPassCount) {
    return DeclarationOrFallback(context, instance, 0, variant, format, kMissingOpaque);
  }
  // The bias is left alone while either lock is held.
  if (!states.lockDepth && !states.lockDepthBias) {
    const float bias = MaterialDepthBias(instance.flags, 1.0f);
    // Direct3D 9 takes float render states as their raw bits in a 32-bit word, so 1.0f is passed
    // as 0x3F800000 and not as 1.
    states.SetRenderState(d3d::kRenderState9DepthBias, std::bit_cast<uint32_t>(bias));
  }
  const MaterialPassRecord* record = GetPassRecord(slot);
  if (record != nullptr) {
    ApplyMaterialCullAndStencil(states, view_.header->flagsA, instance.flags, MaterialCullPass::WithStencil,
                                StencilOf(instance), Mirrored(callerFlags));
    BindShaders(context, *record, 0, variant);
    // This pass sets no blend state of its own and ignores the opacity factor, so the blend in
    // force from the caller applies.
    BindStages(context, *record, instance, block, true);
  }
  return DeclarationOrFallback(context, instance, slot, variant, format, kMissingOpaque);
}

PCStreamDecl* PCMaterial::ApplyTranslucent(PCMaterialPassContext& context, uint32_t pass, MaterialInstance& instance,
                                           const MaterialParamBlock* block, uint32_t variant,
                                           const VertexDecl* format, uint32_t callerFlags, float opacityFactor) {
  PCStateManager& states = *context.states;
  // Every pass number other than 4 takes the predator path, so passes 5 and 6 share one cache
  // kind.
  const bool predator = pass != kBloomPass;
  BeginMaterialPassKind(*context.cache, predator ? kKindPredator : kKindBloom);
  if (view_.header == nullptr) return DeclarationOrFallback(context, instance, 0, variant, format, kMissingTranslucent);
  const MaterialDataHeader& header = *view_.header;
  const auto [full, word] = ApplyDrawnOpacity(context, instance, opacityFactor, &callerFlags);
  Vector4 constant0 = context.scene->GetPixelConstant0();
  if (!predator) {
    states.SetBlendState(kBlendWordOpaque, kOpaqueReference, 0);
    states.SetStencilState(kInitialStencilKey);
    // The bloom set-up draws only where the buffer already holds the same depth.
    states.SetDepthState(d3d::kCompare9Equal, 0);
  } else {
    // The whole condition governs the choice: reference 1 is used only for a fading draw with
    // exactly this word, and every other draw takes the header's level.
    const uint32_t reference = !full && word == kBlendWordTranslucentFade ? kFadeReference : header.level;
    states.SetBlendState(word, reference, header.blendFactor);
    uint32_t depthTest = d3d::kCompare9LessEqual;
    // When an instance carries both depth flags, the always test wins.
    if ((instance.flags & kMaterialInstanceDepthAlways) != 0) {
      depthTest = d3d::kCompare9Always;
    } else if ((instance.flags & kMaterialInstanceDepthGreaterEqual) != 0) {
      depthTest = d3d::kCompare9GreaterEqual;
    }
    states.SetDepthState(depthTest, 0);
    // Takes bits 29 and 30 of the material's own word, even while fading. 0x20000000 gives 1 and
    // picks constant 0, values 2 and 3 pick constant 1, and 0 keeps the scene's constant.
    const uint32_t source = header.blendWord >> kPredatorConstantShift & kPredatorConstantMask;
    if (source != 0) constant0 = context.predatorConstants[source == 1 ? 0 : 1];
  }
  states.SetPixelShaderConstant(kSceneConstantRegister, constant0.x, constant0.y, constant0.z, constant0.w);
  // An opaque material moves to slot 8 while it fades if its fade word blends, and returns to slot
  // 3 at full opacity.
  const bool blends = (header.blendWord & kBlendOn) != 0 || (!full && (word & kBlendOn) != 0);
  const uint32_t slot = blends ? kSlotBlended : kSlotTranslucent;
  const MaterialPassRecord* record = GetPassRecord(slot);
  // Stands outside the cache check, so a record with this flag captures the scene for each draw,
  // including repeated ones.
  if (record != nullptr && (record->mode & kRecordCaptureColour) != 0) context.scene->CaptureColour();
  uint32_t mask = header.word2 & kColourWriteAll;
  bool bloomAlpha = false;
  if (context.scene->HasBloomTarget()) {
    bloomAlpha = (header.flagsA & kMaterialFlagBloomAlpha) != 0 && !predator;
    // With a bloom target the alpha bit is decided here and not by the header: a mask of 15
    // becomes 7 without bloom alpha, and 7 becomes 15 with it.
    mask = bloomAlpha ? (mask | kColourWriteAlpha) : (mask & ~kColourWriteAlpha);
  }
  // Source alpha added onto the destination would also add to the target's alpha, so alpha writes
  // are turned off for that pair of factors.
  if (predator && (word >> kBlendSourceShift & kBlendFactorFieldMask) == kBlendSourceSrcAlpha &&
      (word >> kBlendDestinationShift & kBlendFactorFieldMask) == kBlendDestinationOne) {
    mask &= ~kColourWriteAlpha;
  }
  states.SetColourWriteMask(mask);
  const uint32_t key = KeyOf(variant, callerFlags);
  // bloomAlpha is compared beside the key because it depends on the scene's bloom target, which
  // can change while variant and flags stay the same.
  if (record != nullptr && !IsCached(context, key, block, instance, bloomAlpha)) {
    // Entries 0 to 3 are the plain ones and 4 to 7 those with bloom alpha, so shadow mode 2 picks
    // 2 or 6. This holds while shadowMode stays below 4.
    const uint32_t pixelEntry = (bloomAlpha ? kBloomPixelEntry : 0u) | context.shadowMode;
    BindShaders(context, *record, pixelEntry, variant);
    ApplyMaterialCullAndStencil(states, header.flagsA, instance.flags, MaterialCullPass::WithStencil,
                                StencilOf(instance), Mirrored(callerFlags));
    BindStages(context, *record, instance, block, true);
    Remember(context, key, block, instance, bloomAlpha);
  }
  return DeclarationOrFallback(context, instance, slot, variant, format, kMissingTranslucent);
}

// Mask bits from kMaterialInstanceTextures upward are ignored, and a null override array skips
// that part. A texture that is both an override and listed is touched twice.
void PCMaterial::TouchTextures(RenderResource* const* overrides, uint32_t mask) const {
  for (uint32_t i = 0; i < kMaterialInstanceTextures; ++i) {
    if ((mask >> i & 1u) != 0 && overrides != nullptr && overrides[i] != nullptr && host_->touchTexture != nullptr) {
      host_->touchTexture(overrides[i]);
    }
  }
  // The listed entries need no null check, since GatherTextures stores only non-null textures
  // below textureCount_.
  for (uint32_t i = 0; i < textureCount_; ++i) {
    if (host_->touchTexture != nullptr) host_->touchTexture(textures_[i]);
  }
}

}  // namespace zyn
