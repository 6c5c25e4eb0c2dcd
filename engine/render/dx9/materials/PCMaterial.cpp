/*
 * Takes over a material data block, checks it before its records are used and falls back to the
 * host's error data when a check fails. SetData drives the work: it gives back the old block,
 * validates the new one, then derives both pass masks, the texture list and the category mask from
 * whichever view it kept. Those derived values are snapshots, so they change only with the next
 * SetData. An accepted block stays owned until then or until destruction, while the error data is
 * never freed here.
 */
#include "engine/render/dx9/materials/PCMaterial.h"

#include <algorithm>

#include "engine/render/device/RenderMode.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/models/MaterialPassMask.h"
#include "engine/render/params/StreamRequestDecl.h"
#include "engine/render/resources/RenderSections.h"

namespace zyn {

namespace {

constexpr uint32_t kCategoryBits = 0x1F;
constexpr uint32_t kCategoryMaskBits = 16;

}  // namespace

// The live check has to come first: the pointer may be a bare word out of material data, and
// dynamic_cast reads the object it points to.
bool IsLoadedPCShaderLib(const ShaderLibrary* library) {
  if (!IsLiveShaderLibrary(library)) return false;
  const auto* own = dynamic_cast<const PCShaderLib*>(library);
  return own != nullptr && own->GetTable() != nullptr;
}

bool IsReadyPCTexture(const RenderResource* texture) {
  if (!IsLiveRenderResource(texture)) return false;
  const auto* own = dynamic_cast<const PCTexture*>(texture);
  return own != nullptr && own->GetDeviceTexture() != nullptr;
}

bool IsKnownPCTexture(const RenderResource* texture) {
  return IsLiveRenderResource(texture) && dynamic_cast<const PCTexture*>(texture) != nullptr;
}

void TouchPCTexture(RenderResource* texture) {
  if (auto* own = dynamic_cast<PCTexture*>(texture)) own->Touch();
}

PCMaterial::~PCMaterial() { GiveBackOwnData(); }

// The old block is given back before the new one is read, so the caller must not pass the block
// the material already holds.
void PCMaterial::SetData(void* data, uint32_t size) {
  GiveBackOwnData();
  ownData_ = data;
  MaterialDataLayoutView view;
  // The order of the tests matters: the layout read fills the view, and only then may its header
  // and records be looked at.
  const bool accepted = data != nullptr && ReadMaterialDataLayout(data, size, &view) &&
                        IsMaterialDataSigned(*view.header) && PassRecordsUsable(view, data, size);
  usesError_ = !accepted;
  view_ = MaterialDataLayoutView{};
  if (accepted) {
    view_ = view;
  } else {
    // A rejected block is of no further use; the error data is the device's and stays.
    GiveBackOwnData();
    // With no error data the view stays empty, so the header is null and both masks come out 0.
    if (host_->errorData != nullptr) ReadMaterialDataLayout(host_->errorData, host_->errorSize, &view_);
  }
  CommonMaterial::SetData(view_.header);
  fullPassMask_ = view_.header != nullptr ? PassMaskOf(view_.header->blendWord) : 0;
  fadePassMask_ = view_.header != nullptr ? PassMaskOf(GetFadeBlendWord()) : 0;
  GatherTextures();
}

uint32_t PCMaterial::GetFadeBlendWord() const {
  return view_.header != nullptr ? TranslucentBlendWord(view_.header->translucency, view_.header->blendWord) : 0;
}

// Built-in libraries are matched by address without asking the host; with no callback set, they
// are the only ones that pass.
bool PCMaterial::ShaderLoaded(uint32_t word) const {
  const ShaderLibrary* library = Ptr32<ShaderLibrary>::FromWord(word).Get();
  const auto& builtIn = host_->builtInLibraries;
  if (std::find(builtIn.begin(), builtIn.end(), library) != builtIn.end()) return true;
  return host_->shaderLoaded != nullptr && host_->shaderLoaded(library);
}

bool PCMaterial::InputsUsable(const StreamRequestDecl* request, const void* data, uint32_t size) const {
  if (request == nullptr) return true;
  const auto& builtIn = host_->builtInInputs;
  if (std::find(builtIn.begin(), builtIn.end(), request) != builtIn.end()) return true;
  const auto begin = reinterpret_cast<uintptr_t>(data);
  const auto at = reinterpret_cast<uintptr_t>(request);
  // The offset is compared with the size before it is subtracted from it, so the unsigned
  // subtraction cannot wrap for a request beyond the end.
  if (at < begin || at - begin > size || size - (at - begin) < sizeof(StreamRequestDecl) ||
      at % alignof(StreamRequestDecl) != 0) {
    return false;
  }
  const uintptr_t room = size - (at - begin) - sizeof(StreamRequestDecl);
  // Dividing the room left, rather than multiplying the count, keeps a huge damaged count from
  // overflowing and passing.
  return request->count <= room / sizeof(StreamRequestEntry);
}

bool PCMaterial::BindingsUsable(const MaterialTextureBinding* bindings, uint32_t count) const {
  if (bindings == nullptr) return true;
  const auto& builtIn = host_->builtInTextures;
  for (uint32_t i = 0; i < count; ++i) {
    RenderResource* texture = bindings[i].texture.Get();
    if (texture == nullptr || std::find(builtIn.begin(), builtIn.end(), texture) != builtIn.end()) continue;
    if (host_->textureKnown == nullptr || !host_->textureKnown(texture)) return false;
  }
  return true;
}

bool PCMaterial::PassRecordsUsable(const MaterialDataLayoutView& view, const void* data, uint32_t size) const {
  bool any = false;
  for (const MaterialPassRecord* record : view.passes) {
    if (record == nullptr) continue;
    any = true;
    for (const auto& inputs : record->inputs) {
      if (!InputsUsable(inputs.Get(), data, size)) return false;
    }
    // Texture words are bound as textures later: a damaged one must not get that far.
    if (!BindingsUsable(record->pixelBindings.Get(), record->pixelTextures.BindingCount()) ||
        !BindingsUsable(record->vertexBindings.Get(), record->vertexTextures.BindingCount())) {
      return false;
    }
    const uint32_t vertex = record->vertex.Word();
    const uint32_t pixel = record->pixel.Word();
    // A record may lack one of its two shaders but not both, and an unresolved word in either
    // rejects the whole block.
    if (vertex == kUnresolvedShader || pixel == kUnresolvedShader || (vertex == 0 && pixel == 0)) return false;
    if ((vertex != 0 && !ShaderLoaded(vertex)) || (pixel != 0 && !ShaderLoaded(pixel))) return false;
  }
  // A block without a single pass record is rejected too.
  return any;
}

// Reads the header and records through view_, so SetData must set that first. RenderMode is
// sampled here, and a later change of it does not reach masks already made.
uint32_t PCMaterial::PassMaskOf(uint32_t blendWord) const {
  const MaterialPassInputs inputs{GetFlagsA(), GetDataWord7(), GetPassRecord(kPassMaskRecordSlot) != nullptr,
                                  static_cast<int32_t>(RenderMode)};
  return ComputeMaterialPassMask(inputs, blendWord);
}

void PCMaterial::GatherTextures() {
  textureCount_ = 0;
  categoryMask_ = 0;
  std::fill(std::begin(textures_), std::end(textures_), nullptr);
  for (const MaterialPassRecord* record : view_.passes) {
    if (record == nullptr || record->pixelBindings.Word() == 0) continue;
    const MaterialStageTextures& stage = record->pixelTextures;
    const MaterialTextureBinding* bindings = record->pixelBindings.Get();
    const uint32_t total = stage.BindingCount();
    const uint32_t ownEnd = std::min<uint32_t>(stage.ownCount, total);
    for (uint32_t i = 0; i < ownEnd; ++i) {
      RenderResource* texture = bindings[i].texture.Get();
      // Readiness is tested only now: a texture that becomes ready later stays unlisted until the
      // next SetData.
      if (texture == nullptr || host_->textureReady == nullptr || !host_->textureReady(texture)) continue;
      RenderResource** end = textures_ + textureCount_;
      // The list has room for four; any further texture is simply not listed.
      if (std::find(textures_, end, texture) != end || textureCount_ == kMaxTextures) continue;
      textures_[textureCount_++] = texture;
    }
    for (uint32_t i = std::min<uint32_t>(stage.sceneEnd, total); i < total; ++i) {
      const uint32_t category = bindings[i].kind & kCategoryBits;
      // Category 3 sets bit 2, that is 0x0004. Category 0 and 17 to 31 have no bit in the 16-bit
      // mask and are skipped.
      if (category >= 1 && category <= kCategoryMaskBits) categoryMask_ |= static_cast<uint16_t>(1u << (category - 1));
    }
  }
}

void PCMaterial::GiveBackOwnData() {
  // The comparison protects the error data in case a caller passed that very block to SetData.
  if (ownData_ != nullptr && ownData_ != host_->errorData) FreePCDX11MaterialData(ownData_);
  ownData_ = nullptr;
}

}  // namespace zyn
