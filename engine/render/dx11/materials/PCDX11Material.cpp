/*
 * Takes ownership of a block of material data, checks it, and derives from it what drawing needs:
 * pass masks, tessellation records, the texture list and constant buffers. SetData drives this: it
 * drops the old objects and data, accepts the new block or switches to the host's default data,
 * then rebuilds the rest from view_. view_ points into the block, so it is valid only while that
 * block lives. The accessors answer from view_, the host and these derived results.
 */
#include "engine/render/dx11/materials/PCDX11Material.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11ShaderLib.h"
#include "engine/render/dx11/constants/PCDX11StaticConstantBuffer.h"
#include "engine/render/dx11/water/PCDX11WaveParticles.h"
#include "engine/render/models/MaterialPassMask.h"
#include "engine/render/models/TextureReadiness.h"
#include "engine/render/resources/RenderSections.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

namespace {
constexpr uint32_t kSeparatePassMasks = 0x1;  // blend word bit 0
constexpr uint32_t kTextureKindBits = 0x1F;
constexpr uint32_t kPassKindWithPassRecord7 = 7;
/// Pass kinds whose secondary record's shaders are checked (all but the last).
constexpr uint32_t kCheckedSecondaryKinds = kMaterialPassCount - 1;
constexpr float kSizeValueDistanceScale = 16.0f;
enum ConstantSlot : uint32_t { kVertexSlot, kPixelSlot, kHullSlot, kDomainSlot };
}  // namespace

void* AllocPCDX11MaterialData(uint32_t size) { return GameHeap().Alloc(size != 0 ? size : 1, kMemMisc); }
void FreePCDX11MaterialData(void* data) { GameHeap().Free(data); }

PCDX11Material::PCDX11Material(const PCDX11MaterialHost* host) : host_(host) {}

PCDX11Material::~PCDX11Material() {
  DestroyPassObjects();
  GiveBackOwnData();
}

void PCDX11Material::SetData(void* data, uint32_t size) {
  DestroyPassObjects();
  GiveBackOwnData();
  // The default data belongs to the device: a material set to it never gives it back.
  ownData_ = data != host_->defaultData ? data : nullptr;
  usesDefault_ = false;
  MaterialDataLayoutView view;
  // The order counts: a failed layout leaves view.header null, and the shader check reads records
  // that the layout check has found inside the block.
  if (ReadMaterialDataLayout(data, size, &view) && IsMaterialDataSigned(*view.header) && PassRecordsUsable(view)) {
    view_ = view;
    CommonMaterial::SetData(view_.header);
  } else {
    UseDefaultData();
  }
  FindTessellationRecords();
  opaqueMask_ = view_.header != nullptr ? ComputePassMask(view_.header->blendWord) : 0;
  translucentMask_ = view_.header != nullptr ? ComputePassMask(GetTranslucentBlendWord()) : 0;
  BuildPassObjects();
}

bool PCDX11Material::ShaderIsLoaded(uint32_t word) const {
  if (word == 0 || word == kUnresolvedShader) return false;
  const ShaderLibrary* library = Ptr32<ShaderLibrary>::FromWord(word).Get();
  const PCDX11ShaderLib* found = host_->libraries != nullptr ? host_->libraries->Find(library) : nullptr;
  // Only a library the loader holds is followed: a word that names anything else is not one.
  if (found == nullptr && IsLiveShaderLibrary(library)) found = dynamic_cast<const PCDX11ShaderLib*>(library);
  return found != nullptr && found->GetTable() != nullptr;
}

// One bad record condemns the whole block, and a block without records is refused too. A record
// may lack its vertex or its pixel shader, but not both.
bool PCDX11Material::PassRecordsUsable(const MaterialDataLayoutView& view) const {
  bool any = false;
  for (uint32_t kind = 0; kind < kMaterialPassCount; ++kind) {
    const MaterialPassRecord* record = view.passes[kind];
    if (record == nullptr) continue;
    any = true;
    const uint32_t vertex = record->vertex.Word();
    const uint32_t pixel = record->pixel.Word();
    if (vertex == kUnresolvedShader || pixel == kUnresolvedShader || (vertex == 0 && pixel == 0)) return false;
    if ((vertex != 0 && !ShaderIsLoaded(vertex)) || (pixel != 0 && !ShaderIsLoaded(pixel))) return false;
    const MaterialSecondaryRecord* secondary = view.secondaries[kind];
    if (kind < kCheckedSecondaryKinds && secondary != nullptr) {
      const uint32_t hull = secondary->hull.Word();
      const uint32_t domain = secondary->domain.Word();
      if ((hull != 0 && !ShaderIsLoaded(hull)) || (domain != 0 && !ShaderIsLoaded(domain))) return false;
    }
  }
  return any;
}

void PCDX11Material::UseDefaultData() {
  // SetData has already stored a refused block in ownData_, so it is freed here; the caller must
  // not use it after SetData.
  GiveBackOwnData();
  usesDefault_ = true;
  // Only the layout is checked for the default data. If that fails, view_ is empty and its header
  // null, a case the accessors that read the header test for.
  ReadMaterialDataLayout(host_->defaultData, host_->defaultSize, &view_);
  CommonMaterial::SetData(view_.header);
}

// Keeps the first record that tessellates and the first with a secondary record; they can differ,
// since the always mode needs neither the material flag nor a secondary record.
void PCDX11Material::FindTessellationRecords() {
  tessellationRecord_ = nullptr;
  firstSecondary_ = nullptr;
  const bool tessellated = (GetFlagsA() & kMaterialTessellated) != 0;
  for (uint32_t kind = 0; kind < kMaterialPassCount; ++kind) {
    const MaterialPassRecord* record = view_.passes[kind];
    if (record == nullptr) continue;
    const bool hasSecondary = view_.secondaries[kind] != nullptr;
    if (hasSecondary && firstSecondary_ == nullptr) firstSecondary_ = record;
    const uint32_t mode = record->mode & kTessellationModeMask;
    const bool tessellates = mode == kTessellationModeAlways ||
                             ((mode == kTessellationModeSize || mode == kTessellationModeDistance) && tessellated &&
                              hasSecondary);
    if (tessellates && tessellationRecord_ == nullptr) tessellationRecord_ = record;
  }
}

void PCDX11Material::BuildPassObjects() {
  textureCount_ = 0;
  textureKindMask_ = 0;
  for (uint32_t kind = 0; kind < kMaterialPassCount; ++kind) {
    const MaterialPassRecord* record = view_.passes[kind];
    if (record == nullptr || (record->vertex.Word() == 0 && record->pixel.Word() == 0)) continue;
    AddTextures(record->pixelBindings.Get(), record->pixelTextures.BindingCount());
    AddTextures(record->vertexBindings.Get(), record->vertexTextures.BindingCount());
    AddConstantBuffer(kind, kVertexSlot, record->vertexRegisters, record->vertexConstants.Get());
    AddConstantBuffer(kind, kPixelSlot, record->pixelRegisters, record->pixelConstants.Get());
    if (const MaterialSecondaryRecord* secondary = view_.secondaries[kind]) {
      AddConstantBuffer(kind, kHullSlot, secondary->hullRegisters, secondary->hullConstants.Get());
      AddConstantBuffer(kind, kDomainSlot, secondary->domainRegisters, secondary->domainConstants.Get());
    }
  }
}

void PCDX11Material::AddTextures(const MaterialTextureBinding* bindings, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const MaterialTextureBinding& binding = bindings[i];
    const uint32_t kind = binding.kind & kTextureKindBits;
    // Kinds count from 1 here, so kind 3 sets bit 2 (0x4) and kind 0 sets none. The bit is set
    // before the texture is checked, so a texture that is not loaded still shows in the mask.
    if (kind != 0) textureKindMask_ |= 1u << (kind - 1);
    RenderResource* texture = binding.texture.Get();
    // A texture word is followed only when the loader holds that resource.
    if (texture == nullptr || !IsLiveRenderResource(texture)) continue;
    const auto* asTexture = dynamic_cast<const RenderTexture*>(texture);
    if (asTexture == nullptr || !TextureReadinessSlot().Get().IsReady(asTexture)) continue;
    RenderResource** end = textures_ + textureCount_;
    // A texture is listed once however many bindings name it. With the list full, the loop goes on
    // so that the kind mask still takes in later bindings.
    if (std::find(textures_, end, texture) != end || textureCount_ == kMaxTextures) continue;
    textures_[textureCount_++] = texture;
  }
}

void PCDX11Material::AddConstantBuffer(uint32_t kind, uint32_t slot, uint32_t registers, const uint8_t* constants) {
  if (host_->manager == nullptr || registers == 0 || constants == nullptr) return;
  // Registers past the limit are dropped, and the copy uses the same clamped count so that it
  // matches the buffer's size.
  const uint32_t kept = std::min(registers, kConstantBufferRegisters);
  auto buffer = std::make_unique<PCDX11StaticConstantBuffer>(host_->manager, static_cast<int32_t>(kept));
  memcpy(buffer->GetData(), constants, kept * kConstantRegisterBytes);
  buffer->QueueCreation();
  constants_[kind][slot] = std::move(buffer);
}

void PCDX11Material::DestroyPassObjects() {
  for (auto& pass : constants_) {
    for (auto& buffer : pass) buffer.reset();
  }
}

// Clearing the pointer makes a repeated call harmless: UseDefaultData may free a refused block
// here, and the destructor calls it again later.
void PCDX11Material::GiveBackOwnData() {
  if (ownData_ != nullptr) FreePCDX11MaterialData(ownData_);
  ownData_ = nullptr;
}

const MaterialPassRecord* PCDX11Material::GetPassRecord(uint32_t kind) const {
  return kind < kMaterialPassCount ? view_.passes[kind] : nullptr;
}

uint32_t PCDX11Material::GetFlagsA() const { return view_.header != nullptr ? view_.header->flagsA : 0; }

uint16_t PCDX11Material::GetPassMask(uint32_t which) const {
  return static_cast<uint16_t>(which != 0 ? translucentMask_ : opaqueMask_);
}

// Without separate masks the opaque mask governs both, and a call for the translucent one is
// ignored; with them each is set alone.
void PCDX11Material::SetPassMask(uint32_t mask, bool translucent) {
  const bool separate = view_.header != nullptr && (view_.header->blendWord & kSeparatePassMasks) != 0;
  if (separate) {
    (translucent ? translucentMask_ : opaqueMask_) = mask;
  } else if (!translucent) {
    opaqueMask_ = translucentMask_ = mask;
  }
}

// RenderMode is read at the time of the call, so the masks that SetData stores reflect the mode of
// that moment.
uint32_t PCDX11Material::ComputePassMask(uint32_t word) const {
  const MaterialPassInputs inputs{GetFlagsA(), GetDataWord7(), GetPassRecord(kPassKindWithPassRecord7) != nullptr,
                                  static_cast<int32_t>(RenderMode)};
  return ComputeMaterialPassMask(inputs, word);
}

uint32_t PCDX11Material::GetTranslucentBlendWord() const {
  return view_.header != nullptr ? TranslucentBlendWord(view_.header->translucency, view_.header->blendWord) : 0;
}

bool PCDX11Material::IsTessellated() const { return host_->tessellation && (GetFlagsA() & kMaterialTessellated) != 0; }

// The distance at which the fade ends: a start of 20 and a fade length of 10 give 30.
float PCDX11Material::GetTessellationFadeDistance() const {
  if (!IsTessellated() || firstSecondary_ == nullptr) return 0.0f;
  const MaterialSecondaryRecord& secondary = *firstSecondary_->secondary.Get();
  return secondary.startDistance + secondary.fadeLength;
}

uint32_t PCDX11Material::GetTessellationMode(float distance) const {
  // The negated comparison gives 0 for a distance equal to the fade distance, and for NaN. Without
  // the material flag the fade distance is 0, so even the always mode gives 0 for distances from 0
  // up.
  if (!host_->tessellation || tessellationRecord_ == nullptr || !(GetTessellationFadeDistance() > distance)) return 0;
  return tessellationRecord_->mode & kTessellationModeMask;
}

// Size mode scales the size value, 0.5 giving 8; distance mode prefers its own distance and uses
// the scaled size only when that is not positive. The always mode falls to 0.
float PCDX11Material::GetTessellationDistance() const {
  if (!host_->tessellation || tessellationRecord_ == nullptr || tessellationRecord_->secondary.Word() == 0) return 0.0f;
  const MaterialSecondaryRecord& secondary = *tessellationRecord_->secondary.Get();
  switch (tessellationRecord_->mode & kTessellationModeMask) {
    case kTessellationModeSize: return kSizeValueDistanceScale * secondary.sizeValue;
    case kTessellationModeDistance:
      return secondary.distance > 0.0f ? secondary.distance : kSizeValueDistanceScale * secondary.sizeValue;
    default: return 0.0f;
  }
}

// Each axis gives its gap to the box, 0 between the faces, so a point inside is at distance 0. For
// a box from 0 to 2 on each axis, the point (5, 6, 1) has gaps 3, 4 and 0 and lies 5 away. With
// onlyTessellated, 0 can also mean that the material does not tessellate.
float PCDX11Material::GetBoxDistance(const Vector3& boxMinimum, const Vector3& boxMaximum, const Vector3& point,
                                     bool onlyTessellated) const {
  if (onlyTessellated && GetTessellationMode(0.0f) == 0) return 0.0f;
  const auto outside = [](float low, float high, float at) { return std::max({low - at, 0.0f, at - high}); };
  const float dx = outside(boxMinimum.x, boxMaximum.x, point.x);
  const float dy = outside(boxMinimum.y, boxMaximum.y, point.y);
  const float dz = outside(boxMinimum.z, boxMaximum.z, point.z);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

PCDX11StaticConstantBuffer* PCDX11Material::GetConstantBuffer(uint32_t kind, uint32_t slot) const {
  return kind < kMaterialPassCount && slot < kConstantSlotsPerPass ? constants_[kind][slot].get() : nullptr;
}

// Created on first request, even through a const material, so one that is never asked carries no
// wave state. The material keeps ownership of the returned object.
PCDX11WaveParticles& PCDX11Material::GetWaveParticles() const {
  if (waveParticles_ == nullptr) waveParticles_ = std::make_unique<PCDX11WaveParticles>();
  return *waveParticles_;
}

}  // namespace zyn
