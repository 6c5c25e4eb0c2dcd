/*
 * Turns a drawable's material into device state and remembers the last result, so that a matching
 * request can skip the binding. Setup maps the function set to a kind, writes the fade, and then
 * either returns the remembered layout or chooses a pass record and binds shaders, fixed state,
 * textures and constants through the state manager. Fade and parameter constants belong to the
 * single draw, so the shortcut paths still write them. The helpers read opaque_ and fading_ from
 * the cache, so Setup must store these before calling them.
 */
#include "engine/render/dx11/draws/MaterialSetup.h"

#include <algorithm>

#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/PCDX11ShaderLib.h"
#include "engine/render/dx11/PCDX11ShaderTable.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/scene/PCDX11Scene.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/state/StageBindings.h"
#include "engine/render/dx11/streams/StreamDeclCache.h"
#include "engine/render/dx11/textures/PCDX11BaseTexture.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"
#include "engine/render/resources/RenderTexture.h"
#include "engine/render/models/CommonMaterial.h"
#include "engine/render/models/TextureReadiness.h"

namespace zyn {

namespace {

// Pass records by kind: depth (opaque, other), lit, alpha bloom, normal buffer, lit blended.
constexpr uint32_t kSetupDepthOpaqueRecord = 0;
constexpr uint32_t kSetupDepthOtherRecord = 1;
constexpr uint32_t kSetupLitRecord = 3;
constexpr uint32_t kSetupAlphaBloomRecord = 4;
constexpr uint32_t kSetupNormalBufferRecord = 7;
constexpr uint32_t kSetupLitBlendedRecord = 8;
// Blend word fields.
constexpr uint32_t kSetupBlendOn = 0x1;
// The alpha test field is bits 1 to 3 of a blend word and the blend mode is bits 24 to 26. For
// 0x7010010 that gives test 0 and mode 7, with the blend bit clear.
constexpr uint32_t kSetupAlphaTestShift = 1;
constexpr uint32_t kSetupAlphaTestBits = 0x7;
constexpr uint32_t kSetupAlphaTestNever = 5;
constexpr uint32_t kSetupBlendModeShift = 24;
constexpr uint32_t kSetupBlendModeBits = 0x7;
constexpr uint32_t kSetupBlendModeOpaque = 7;
constexpr uint32_t kSetupDepthAlphaReference = 128;
constexpr uint32_t kSetupFadeFlag = 0x40;
// Material flags A.
constexpr uint32_t kSetupMaterialTwoSided = 0x80;
constexpr uint32_t kSetupMaterialCullsAnyway = 0x800;
constexpr uint32_t kSetupMaterialCullsFront = 0x2000;
// Texture-set flags.
constexpr uint32_t kSetupSetTwoSided = 0x40;
constexpr uint32_t kSetupSetAlwaysDepth = 0x400;
constexpr uint32_t kSetupSetBiased = 0x20000000;
// Cull table indices.
constexpr uint32_t kSetupCullIndexNone = 0;
constexpr uint32_t kSetupCullIndexBack = 1;
constexpr uint32_t kSetupCullIndexFront = 2;
// Depth comparisons.
constexpr int32_t kSetupDepthEqual = 3;
constexpr int32_t kSetupDepthLessEqual = 4;
constexpr int32_t kSetupDepthAlways = 8;
constexpr int32_t kSetupBiasTexture = -1;
constexpr int32_t kSetupBiasNegativeFade = -3;
constexpr uint32_t kSetupTessellatedColumnBit = 0x4;
constexpr uint32_t kSetupColumnShift = 8;
constexpr uint32_t kSetupNormalBufferFadingEntry = 2;
constexpr uint32_t kSetupKindBlendResetWord = 0xFF00000E;
constexpr uint32_t kSetupKindBlendResetMask = 0xFFFF;
constexpr float kSetupOpaqueFade = 1.0f;
constexpr uint32_t kSetupSceneTargetBits = 0x1F;
constexpr uint32_t kSetupParameterRangeCount = 2;
constexpr int32_t kSetupParameterBuffer = 4;

/// The texture of the global slot a scene-table entry reads, or null.
PCDX11BaseTexture* GlobalSlotTexture(uint32_t entry, PCDX11RenderDevice& device) {
  uint32_t slot = 0;
  if (!DeviceRenderStates::GlobalSlotOfSceneEntry(entry, &slot)) return nullptr;
  return dynamic_cast<PCDX11BaseTexture*>(device.GetRenderStates().GetGlobalTexture(slot));
}

bool FrontFace(const MaterialSetupRequest& request) { return (request.drawFlags & MaterialSetup::kFrontFace) != 0; }

uint32_t BlendModeOf(uint32_t word) { return (word >> kSetupBlendModeShift) & kSetupBlendModeBits; }

const PCDX11ShaderTable* TableOf(Ptr32<const ShaderLibrary> library) {
  const auto* lib = dynamic_cast<const PCDX11ShaderLib*>(library.Get());
  return library.Word() != kUnresolvedShader && lib != nullptr ? lib->GetTable() : nullptr;
}

// A missing table or entry gives null, which the callers pass on to the state manager as no shader
// for that stage.
platform::d3d::Shader* ShaderOf(Ptr32<const ShaderLibrary> library, uint32_t entry) {
  const PCDX11ShaderTable* table = TableOf(library);
  PCDX11Shader* shader = table != nullptr ? table->GetShader(entry) : nullptr;
  return shader != nullptr ? shader->GetD3DShader() : nullptr;
}

/// The texture a binding names when it can be bound now, else the device's default.
PCDX11BaseTexture* BindableTexture(RenderResource* resource, PCDX11RenderDevice* device) {
  // One object has to be both types: readiness is asked of the RenderTexture side, and the stage
  // takes the PCDX11BaseTexture side. A null resource fails both casts and ends at the default
  // white texture.
  auto* texture = dynamic_cast<PCDX11BaseTexture*>(resource);
  auto* asRender = dynamic_cast<RenderTexture*>(resource);
  if (texture == nullptr || asRender == nullptr || !TextureReadinessSlot().Get().IsReady(asRender)) {
    return device->GetDefaultTexture(kDefaultWhite);
  }
  return texture;
}

}  // namespace

MaterialSetup& MaterialSetup::Get() {
  static MaterialSetup cache;
  return cache;
}

void MaterialSetup::Invalidate() {
  MaterialSetup& cache = Get();
  // KindOf never returns this kind, so the next Setup that gets as far as Enter sees a change of
  // kind, and the cleared material cannot match a request.
  cache.kind_ = kKindInvalid;
  cache.flagsWord_ = kNoFlagsWord;
  cache.material_ = nullptr;
  cache.textures_ = nullptr;
  cache.format_ = nullptr;
  cache.layout_ = nullptr;
  cache.record_ = nullptr;
  cache.tessellation_ = false;
  cache.fading_ = false;
}

// Sets 1 and 11 share a kind, as do 5 and 6, so going from one to the other keeps the cached
// setup. The result 0 makes Setup return before it touches the cache.
uint32_t MaterialSetup::KindOf(uint32_t functionSet) {
  switch (functionSet) {
    case 1:
    case 11:
      return kKindDepth;
    case 2:
      return kKindShadowCaster;
    case 4:
      return kKindLitOpaque;
    case 5:
    case 6:
      return kKindLitBlended;
    case 7:
      return kKindAlphaBloom;
    case 10:
      return kKindNormalBuffer;
    default:
      return 0;
  }
}

bool MaterialSetup::IsOpaqueBlendWord(uint32_t word) {
  // Word 0x7010010 passes: bit 0 is clear, the mode is 7 and the alpha test is 0. Word 0x6010010
  // fails on its mode, 6, although its blend bit is clear too.
  return (word & kSetupBlendOn) == 0 && BlendModeOf(word) == kSetupBlendModeOpaque &&
         ((word >> kSetupAlphaTestShift) & kSetupAlphaTestBits) != kSetupAlphaTestNever;
}

void MaterialSetup::Enter(uint32_t kind) {
  // Staying in the same kind keeps the remembered setup, which is what lets consecutive drawables
  // skip the binding.
  if (kind_ == kind) return;
  kind_ = kind;
  flagsWord_ = kNoFlagsWord;
  material_ = nullptr;
  textures_ = nullptr;
  format_ = nullptr;
  layout_ = nullptr;
  record_ = nullptr;
  tessellation_ = false;
  fading_ = false;
}

float MaterialSetup::ApplyFade(const MaterialSetupRequest& request, bool depthBias, PCDX11RenderDevice* device) const {
  PCDX11StateManager* state = device->GetManager()->GetStateManager();
  const float setValue = request.textures != nullptr ? request.textures->value : 1.0f;
  // The sign of the fade carries meaning, so the register holds magnitude, sign and an offset. A
  // set value of 0.5 with alpha 0.5 gives f = 0.25 and the vector (0.25, 1, -0.75, 0); f = -0.25
  // gives (0.25, -1, 0.25, 0). Zero takes the negative branch. Alpha bloom ignores both inputs and
  // uses 1.
  const float f = kind_ == kKindAlphaBloom ? kSetupOpaqueFade : setValue * request.alpha;
  const float vector[4] = {f > 0.0f ? f : -f, f > 0.0f ? 1.0f : -1.0f, f > 0.0f ? f - 1.0f : -f, 0.0f};
  state->SetUberRegister(kUberDrawValues, kFirstFadeRegister + static_cast<int32_t>(request.instanceSlot), vector);
  // The bias is shared by a whole instanced run, so only slot 0 sets it. A biased texture set wins
  // over a negative fade, and without either the bias goes back to 0.
  if (depthBias && request.instanceSlot == 0) {
    const bool biased = request.textures != nullptr && (request.textures->flags & kSetupSetBiased) != 0;
    state->SetDepthBias(biased ? kSetupBiasTexture : f < 0.0f ? kSetupBiasNegativeFade : 0);
    state->SetSlopeScaledDepthBias(0.0f);
  }
  return f;
}

const MaterialPassRecord* MaterialSetup::ChoosePassRecord(uint32_t kind, const MaterialSetupRequest& request,
                                                          float fade, uint32_t* index) const {
  const MaterialDataHeader* header = request.material->GetMaterialData();
  switch (kind) {
    case kKindLitOpaque:
    case kKindLitBlended: {
      // Either lit kind can end up with the blended record: the material blends by itself, or it
      // is fading and its translucent word blends. An opaque material at fade 0.5 therefore uses
      // record 8 if that word has bit 0 set, and record 3 otherwise.
      const bool blended = (header->blendWord & kSetupBlendOn) != 0 ||
                           (fade < 1.0f && (request.material->GetTranslucentBlendWord() & kSetupBlendOn) != 0);
      *index = blended ? kSetupLitBlendedRecord : kSetupLitRecord;
      break;
    }
    case kKindAlphaBloom:
      *index = kSetupAlphaBloomRecord;
      break;
    case kKindNormalBuffer:
      *index = kSetupNormalBufferRecord;
      break;
    // The depth and shadow caster kinds rely on opaque_, which Setup has to work out for this
    // request before it calls here.
    default:
      *index = opaque_ ? kSetupDepthOpaqueRecord : kSetupDepthOtherRecord;
      break;
  }
  return request.material->GetPassRecord(*index);
}

void MaterialSetup::BindShaders(uint32_t kind, const MaterialPassRecord& record, const MaterialSetupRequest& request,
                                bool tessellate, uint32_t blendWord, PCDX11RenderDevice* device) const {
  PCDX11StateManager* state = device->GetManager()->GetStateManager();
  // Tessellated variants sit four columns further on: column 1 becomes 5. The shadow offset is
  // merged in only for shadow casters that are not tessellated.
  uint32_t column = request.column | (tessellate ? kSetupTessellatedColumnBit : 0);
  if (kind == kKindShadowCaster && !tessellate) column |= shadowColumnOffset_;
  state->SetVertexShader(ShaderOf(record.vertex, column));
  uint32_t pixelEntry = 0;
  if (kind == kKindNormalBuffer) {
    // Entry 0 needs mode 7 together with either blending on or no alpha test, and a drawable that
    // is not fading. Word 0x7010010 without a fade gets entry 0; the same word while fading gets
    // entry 2.
    const bool plain = BlendModeOf(blendWord) == kSetupBlendModeOpaque &&
                       ((blendWord & kSetupBlendOn) != 0 || ((blendWord >> kSetupAlphaTestShift) & kSetupAlphaTestBits) == 0);
    pixelEntry = plain && !fading_ ? 0 : kSetupNormalBufferFadingEntry;
  } else if (kind == kKindLitOpaque || kind == kKindLitBlended) {
    pixelEntry = static_cast<uint32_t>(state->GetShadowMode() != 0 ? 1 : 0);
  }
  // The depth kinds draw opaque geometry with no pixel shader of the material's.
  const bool depthOnly = (kind == kKindDepth || kind == kKindShadowCaster) && blendWord == kDepthBlendWord;
  state->SetPixelShader(depthOnly ? nullptr : ShaderOf(record.pixel, pixelEntry));
  const MaterialSecondaryRecord* secondary = record.secondary.Get();
  if (tessellate && secondary != nullptr) {
    const uint32_t hullEntry = FrontFace(request) ? 1 : 0;
    // The depth, shadow caster and alpha bloom kinds use the domain entry last stored by
    // SetShadowWords; the other kinds use entry 0.
    const bool domainByShadow = kind == kKindDepth || kind == kKindShadowCaster || kind == kKindAlphaBloom;
    state->SetHullShader(ShaderOf(secondary->hull, hullEntry));
    state->SetDomainShader(ShaderOf(secondary->domain, domainByShadow ? shadowDomainIndex_ : 0));
  } else {
    // Both stages are cleared explicitly, because the shaders of an earlier tessellated drawable
    // would otherwise stay set for this one.
    state->SetHullShader(nullptr);
    state->SetDomainShader(nullptr);
  }
}

void MaterialSetup::BindState(uint32_t kind, const MaterialSetupRequest& request, uint32_t blendWord,
                              PCDX11RenderDevice* device) const {
  PCDX11StateManager* state = device->GetManager()->GetStateManager();
  const MaterialDataHeader* header = request.material->GetMaterialData();
  const uint32_t flags = header->flagsA;
  const uint32_t setFlags = request.textures != nullptr ? request.textures->flags : 0;
  uint32_t cull = kSetupCullIndexNone;
  // Two-sidedness can come from the material or from the texture set, but the culls-anyway flag
  // overrides both. Material flags 0x80 give no culling, 0x880 culls back faces and 0x2880 culls
  // front faces.
  if (((flags & kSetupMaterialTwoSided) == 0 && (setFlags & kSetupSetTwoSided) == 0) || (flags & kSetupMaterialCullsAnyway) != 0) {
    cull = (flags & kSetupMaterialCullsFront) != 0 ? kSetupCullIndexFront : kSetupCullIndexBack;
  }
  const bool blending = (blendWord & kSetupBlendOn) != 0;
  switch (kind) {
    case kKindDepth:
    case kKindShadowCaster:
      // Opaque words are folded into one shared depth word with reference 128. Words with the
      // blend bit get the blended depth word and the material's own alpha reference. What remains,
      // such as alpha test 5 without blending, keeps its own word.
      if (blendWord == kDepthBlendWord || IsOpaqueBlendWord(blendWord)) {
        state->SetBlendMode(kDepthBlendWord, kSetupDepthAlphaReference, 0);
      } else if (blending) {
        state->SetBlendMode(kBlendedDepthWord, header->alphaReference, 0);
      } else {
        state->SetBlendMode(blendWord, header->level, header->blendFactor);
      }
      // Shadow casters are drawn without culling whatever the flags say. Neither depth kind sets a
      // depth comparison here, so the one already bound applies.
      state->SetCullMode(kind == kKindShadowCaster ? kSetupCullIndexNone : cull, FrontFace(request));
      break;
    case kKindLitOpaque:
      state->SetBlendMode(kDepthBlendWord, kSetupDepthAlphaReference, 0);
      // The equal comparison shades only pixels whose stored depth matches this geometry, so the
      // depth must have been laid down before this kind draws.
      state->SetDepthState(kSetupDepthEqual, false);
      state->SetCullMode(cull, FrontFace(request));
      break;
    case kKindLitBlended:
      state->SetBlendMode(blendWord, header->level, header->blendFactor);
      state->SetCullMode(blending ? kSetupCullIndexNone : cull, FrontFace(request));
      state->SetDepthState((setFlags & kSetupSetAlwaysDepth) != 0 ? kSetupDepthAlways : kSetupDepthLessEqual, false);
      break;
    case kKindAlphaBloom:
      // The blend state comes from the header's second word, while the culling choice on the next
      // line still follows the blend bit of the word passed in.
      state->SetBlendMode(header->secondBlendWord, 0, 0);
      state->SetCullMode(blending ? kSetupCullIndexNone : cull, FrontFace(request));
      break;
    case kKindNormalBuffer:
      state->SetBlendMode(blendWord, header->alphaReference, 0);
      state->SetDepthState(kSetupDepthLessEqual, true);
      state->SetCullMode(blending ? kSetupCullIndexNone : cull, FrontFace(request));
      break;
    default:
      break;
  }
  // Without a texture set the depth bounds are not touched, and those of an earlier drawable
  // remain.
  if (request.textures != nullptr) state->SetDepthBounds(request.textures->lowValue, request.textures->highValue);
}

void MaterialSetup::BindStages(const MaterialPassRecord& record, const MaterialSetupRequest& request, bool pixelStage,
                               PCDX11RenderDevice* device) const {
  // Constants come before the slot test because each instance has its own block, while textures
  // are bound once for the whole run.
  CopyParameterRanges(record, request, device);
  if (request.instanceSlot != 0) return;
  PCDX11StateManager* state = device->GetManager()->GetStateManager();
  const PCDX11Scene* scene = device->GetDrawingScene();
  const auto bind = [&](StageBindings& stage, const MaterialStageTextures& textures,
                        const MaterialTextureBinding* bindings) {
    // The binding array is three consecutive parts. With ownCount 2, sceneEnd 3 and instanceCount
    // 2, entries 0 and 1 are the material's own, entry 2 is a scene target and entries 3 and 4
    // come from the draw's texture set.
    if (bindings == nullptr) return;
    // Own textures, the scene's targets, then the instance's from the draw's texture set.
    for (uint32_t i = 0; i < textures.ownCount; ++i) {
      stage.SetTexture(bindings[i].slot, BindableTexture(bindings[i].texture.Get(), device), kLargestFilterCode, false,
                       false);
    }
    for (uint32_t i = textures.ownCount; i < textures.sceneEnd; ++i) {
      // The reference's texture kind (1-32) names the scene's target table entry (0-31);
      // the entries of the global slots read the device's slot table.
      const uint32_t index = (bindings[i].kind - 1u) & kSetupSceneTargetBits;
      // Kind 1 reads entry 0 and kind 32 reads entry 31. The scene's target is tried first, then
      // the global slot, then default white, so a draw without a scene still binds something.
      PCDX11BaseTexture* target = scene != nullptr ? scene->GetTarget(index) : nullptr;
      if (target == nullptr) target = GlobalSlotTexture(index, *device);
      stage.SetTexture(bindings[i].slot, target != nullptr ? target : device->GetDefaultTexture(kDefaultWhite),
                       kLargestFilterCode, false, false);
    }
    for (uint32_t i = 0; i < textures.instanceCount; ++i) {
      const MaterialTextureBinding& binding = bindings[textures.sceneEnd + i];
      RenderTexture* texture = nullptr;
      // Bit i of the mask must be set for texture i to be used. With mask 0x5, textures 0 and 2
      // are candidates, while texture 1 stays null and becomes default white.
      if (request.textures != nullptr && i < GroupTextureSet::kTextureCount && (request.textures->usableMask & (1u << i)) != 0) {
        texture = request.textures->textures[i];
      }
      stage.SetTexture(binding.slot, BindableTexture(dynamic_cast<RenderResource*>(texture), device), kLargestFilterCode,
                       false, false);
    }
  };
  if (pixelStage) bind(state->GetStage(kStagePixel), record.pixelTextures, record.pixelBindings.Get());
  bind(state->GetStage(kStageVertex), record.vertexTextures, record.vertexBindings.Get());
}

void MaterialSetup::CopyParameterRanges(const MaterialPassRecord& record, const MaterialSetupRequest& request,
                                        PCDX11RenderDevice* device) const {
  PCDX11StateManager* state = device->GetManager()->GetStateManager();
  // Each instance slot owns 24 consecutive registers, so slot 2 starts at register 48.
  const auto base = static_cast<int32_t>(request.instanceSlot * kParameterRegisters);
  static constexpr float kZeros[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Each range spans both of its descriptors (start, count): pixel and vertex.
  for (uint32_t range = 0; range < kSetupParameterRangeCount; ++range) {
    // A range is four bytes: pixel start, pixel count, vertex start, vertex count.
    const uint8_t* pixel = &record.instanceRanges[range * 4];
    const uint8_t* vertex = pixel + 2;
    // The two spans are merged, including any gap between them. Pixel (2, 3) and vertex (4, 4)
    // give first 2 and end 8, which copies registers 10 to 15 after the base of 8 is added. A
    // start counts even when its count is 0.
    const uint32_t first = std::min<uint32_t>(pixel[0], vertex[0]);
    const uint32_t end = std::max<uint32_t>(pixel[0] + pixel[1], vertex[0] + vertex[1]);
    // The limit of 24 keeps a long range from reading past the draw's parameter data or writing
    // into the next instance's block.
    for (uint32_t r = kParameterRangeBase + first; r < kParameterRangeBase + end && r < kParameterRegisters; ++r) {
      // With no parameter data zeros are written, so values left by an earlier draw in this slot
      // are not reused.
      const float* values = request.parameters != nullptr ? request.parameters + r * 4 : kZeros;
      state->SetUberRegister(kSetupParameterBuffer, base + static_cast<int32_t>(r), values);
    }
  }
}

PCDX11StreamDecl* MaterialSetup::Setup(uint32_t functionSet, const MaterialSetupRequest& request,
                                       PCDX11RenderDevice* device) {
  const uint32_t kind = KindOf(functionSet);
  // These requests are turned down before Enter, so the cached setup survives them.
  if (kind == 0 || request.material == nullptr || request.material->GetMaterialData() == nullptr) return nullptr;
  PCDX11StateManager* state = device->GetManager()->GetStateManager();
  // This has to be read before Enter, which overwrites kind_.
  const bool entering = kind_ != kind;
  Enter(kind);
  if (entering && (kind == kKindDepth || kind == kKindNormalBuffer)) {
    state->SetBlendMode(kSetupKindBlendResetWord, kSetupKindBlendResetWord & 0xFF, kSetupKindBlendResetMask);
  }
  // Shadow casters leave the depth bias as it was set outside this setup.
  const bool depthBias = kind != kKindShadowCaster;
  // The fade is written ahead of both shortcuts, since it can differ between drawables that share
  // everything else.
  const float fade = ApplyFade(request, depthBias, device);
  // A later member of an instanced run keeps the run's binding: only its fade and
  // constants are its own.
  if (request.instanceSlot != 0 && layout_ != nullptr) {
    // Enter clears layout_ when the kind changes, so a later slot gets here only if a setup of the
    // same kind produced a layout. Otherwise it falls through to the code below.
    if (record_ != nullptr) CopyParameterRanges(*record_, request, device);
    return layout_;
  }
  const bool tessellate = (request.drawFlags & kNoTessellation) == 0 && request.material->IsTessellated() &&
                          request.material->GetTessellationMode(request.viewDistance) != 0;
  const MaterialDataHeader* header = request.material->GetMaterialData();
  uint32_t blendWord = header->blendWord;
  uint32_t drawFlags = request.drawFlags;
  // Anything below 1, negative fades included, switches to the translucent word. The fade flag
  // also goes into the flags word and so becomes part of the cache key.
  if (fade < 1.0f) {
    blendWord = request.material->GetTranslucentBlendWord();
    drawFlags |= kSetupFadeFlag;
  }
  const bool fading = fade < 1.0f;
  // The column sits above the low eight flag bits: column 3 with flags 0x2 gives 0x302, or 0x342
  // while fading.
  const uint32_t flagsWord = drawFlags | (request.column << kSetupColumnShift);
  // Alpha bloom never takes this shortcut. Material, format and texture set are compared by
  // address, so a change made inside one of these objects is not noticed until Invalidate or a
  // different request.
  const bool unchanged = kind != kKindAlphaBloom && material_ == request.material && flagsWord_ == flagsWord &&
                         tessellation_ == tessellate && format_ == request.format && fading_ == fading &&
                         textures_ == request.textures;
  if (unchanged) {
    // Parameters are not part of the key, so they are copied again. The returned layout may be
    // null: a setup that found none is remembered as well, and a repeat gets the same answer
    // without another lookup.
    if (record_ != nullptr) CopyParameterRanges(*record_, request, device);
    return layout_;
  }
  // This must precede ChoosePassRecord, which picks between the two depth records by it.
  opaque_ = IsOpaqueBlendWord(blendWord);
  uint32_t recordIndex = 0;
  const MaterialPassRecord* record = ChoosePassRecord(kind, request, fade, &recordIndex);
  // Without a record the keys below keep describing the last full setup, and nothing of this
  // material is bound beyond the fade and bias.
  if (record == nullptr) return nullptr;
  passRecordIndex_ = recordIndex;
  record_ = record;
  material_ = request.material;
  flagsWord_ = flagsWord;
  tessellation_ = tessellate;
  format_ = request.format;
  // BindShaders reads this member for the normal buffer's pixel entry, so it is stored before the
  // binding starts.
  fading_ = fading;
  textures_ = request.textures;
  ++fullSetups_;
  BindShaders(kind, *record, request, tessellate, blendWord, device);
  BindState(kind, request, blendWord, device);
  // Opaque depth draws skip the pixel textures; their vertex textures are still bound.
  const bool pixelStage = kind != kKindDepth || !opaque_;
  BindStages(*record, request, pixelStage, device);
  // The stream declaration of the format against the vertex shader's inputs for the column.
  const uint32_t variant = request.column < MaterialPassRecord::kInputListCount ? request.column : 0;
  // The layout is matched against the shader of the plain request column, without the tessellation
  // bit or the shadow offset used for binding. A column beyond the input lists takes list 0, but
  // the shader lookup keeps the real column.
  const PCDX11ShaderTable* table = TableOf(record->vertex);
  PCDX11Shader* vertex = table != nullptr ? table->GetShader(request.column) : nullptr;
  const StreamRequestDecl* inputs = record->inputs[variant].Get();
  // If the shader, the input list or the format is missing the result is null and the caller makes
  // no draw, although the state above has already been bound.
  layout_ = vertex != nullptr && inputs != nullptr && request.format != nullptr
                ? device->GetStreamDeclCache()->GetForShader(request.format, inputs, &vertex->Bytecode())
                : nullptr;
  return layout_;
}

}  // namespace zyn
