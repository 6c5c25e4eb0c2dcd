/*
 * Builds material data blocks by hand and feeds them to PCMaterial objects through SetData. Build
 * first releases the previous set, then makes the shared stream requests, the error block and the
 * host record, and only then the materials, which are constructed with a pointer to that host. The
 * blocks point at the shared requests and at the caller's libraries and texture, so those must
 * outlive the materials. Release takes everything down in the opposite direction, materials before
 * the data they refer to.
 */
#include "engine/render/dx9/materials/PCBuiltInMaterials.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/params/StreamRequestDecl.h"
#include "engine/render/params/VertexDecl.h"

namespace zyn {

namespace {

// A default material's data: the header, its two pass records (one for slots 0, 1, 3 and 8,
// one for slot 5) and the instance-texture binding both share, in one block so every word of
// it points inside.
struct DefaultBlock {
  MaterialDataHeader header;
  MaterialPassRecord common;
  MaterialPassRecord slot5;
  MaterialTextureBinding binding;
};
// The error material's data: the header and the one record of all its slots.
struct ErrorBlock {
  MaterialDataHeader header;
  MaterialPassRecord record;
};

// Slots 0, 1, 3 and 8 share one record and slot 5 has its own, because the two records differ in
// their pixel and vertex libraries.
constexpr uint32_t kCommonSlots[] = {0, 1, 3, 8};
constexpr uint32_t kSlot5 = 5;
constexpr uint32_t kErrorSlots[] = {0, 1, 3, 5, 8};
constexpr uint32_t kAllChannels = 15;
constexpr uint16_t kDefaultTranslucency = 1;
constexpr uint32_t kDefaultFlags = 512;
constexpr uint32_t kColour = 0xFF808080;
constexpr uint32_t kShadowCasterBlendWord = 0x06540541;
constexpr uint8_t kTestedAlphaReference = 127;
constexpr uint8_t kErrorOpaqueReference = 128;
constexpr uint32_t kErrorBlendWord = 0x07010010;
constexpr uint32_t kStencil[4] = {0xFF00000E, 0xFF00000E, 0xFFFF, 0};
// The instance texture: category 33 (1 in its low bits), sampler 0, filter 1, and one
// vertex instance-constant register A.
constexpr uint8_t kBindingCategory = 33;
constexpr uint16_t kBindingFilter = 1;
constexpr uint8_t kStageReserved = 1;
constexpr uint8_t kInstanceTextures = 1;
constexpr uint32_t kVertexRangeACount = 3;
const char kErrorName[] = "ErrorMaterial";

// The part of a default material's header that changes with the blend kind; the reference ends up
// in the header's level field, not in alphaReference, which Sign sets alike for all.
struct DefaultWords {
  uint32_t blendWord;
  uint32_t blendFactor;
  uint8_t reference;
};
// By blend kind (index / 2).
constexpr DefaultWords kDefaultWords[PCBuiltInMaterials::kDefaultCount / 2] = {
    {0x07010010, 0, 127}, {0x06010010, 0, 127}, {0x06540541, 0, 1}, {0x26140141, 0, 1},
    {0x26144145, 0, 1},   {0x47460461, 0, 1},   {0x07BA0BA1, 0x80808080, 1}};
// The order the device makes them in: blend kinds 1-6, then 0, each set in turn.
constexpr uint32_t kKindOrder[] = {1, 2, 3, 4, 5, 6, 0};

// Fills the header fields that the default and error materials have in common. The caller still
// has to set blendWord and level, and relies on the block having been value-initialised for the
// rest.
void Sign(MaterialDataHeader* header) {
  header->version = kMaterialDataVersion;
  header->magic = kMaterialDataMagic;
  header->word2 = kAllChannels;
  header->colour = kColour;
  header->secondBlendWord = kShadowCasterBlendWord;
  header->alphaReference = kTestedAlphaReference;
  memcpy(header->blendStates, kStencil, sizeof(kStencil));
}

// Makes a request from name and type pairs, with automatic offsets and zero defaults. The local
// array holds three entries and the loop does not check, so a list may have at most three
// elements. The caller owns the result and gives it back through StreamRequestDecl::Free.
StreamRequestDecl* Inputs(std::initializer_list<std::pair<const char*, uint8_t>> elements) {
  StreamRequestEntry entries[3] = {};
  uint32_t count = 0;
  for (const auto& [name, type] : elements) {
    entries[count++] = {VertexDecl::SemanticId(name), StreamRequestEntry::kAutoOffset, type, 0, {0, 0, 0, 0}};
  }
  return StreamRequestDecl::Create(entries, count, 0);
}

}  // namespace

void PCBuiltInMaterials::Build(const PCBuiltInMaterialLibraries& libraries) {
  Release();
  const ShaderLibrary* all[kLibraryCount] = {libraries.pixel1,  libraries.vertex1,    libraries.vertex2,
                                             libraries.pixel2,  libraries.vertex3,    libraries.vertex4,
                                             libraries.errorPixel, libraries.errorVertex};
  // The host holds a span over this array rather than a copy, so the pointers must live in a
  // member; the local array is gone when Build returns.
  memcpy(libraries_, all, sizeof(all));
  defaultInputs_ = Inputs({{"Position", VertexDeclElement::kTypeThreeFloats},
                           {"Color1", VertexDeclElement::kTypeColor},
                           {"Texcoord1", VertexDeclElement::kTypeTwoFloats}});
  rigidInputs_ = Inputs({{"Position", VertexDeclElement::kTypeThreeFloats}});
  skinnedInputs_ = Inputs({{"Position", VertexDeclElement::kTypeThreeFloats},
                           {"SkinWeights", VertexDeclElement::kTypeColor},
                           {"SkinIndices", VertexDeclElement::kTypePackedColor}});

  // The name has its own allocation of 14 bytes, 13 letters and the terminator, which the error
  // header points at. Release therefore frees it separately from the block.
  errorName_ = static_cast<char*>(AllocPCDX11MaterialData(sizeof(kErrorName)));
  memcpy(errorName_, kErrorName, sizeof(kErrorName));
  auto* error = new (AllocPCDX11MaterialData(sizeof(ErrorBlock))) ErrorBlock{};
  Sign(&error->header);
  error->header.blendWord = kErrorBlendWord;
  error->header.level = kErrorOpaqueReference;
  error->header.name = errorName_;
  error->record.pixel = libraries.errorPixel;
  error->record.vertex = libraries.errorVertex;
  // Input 0 asks for a position only; inputs 1 and 2 share the request that adds skin weights and
  // indices.
  error->record.inputs[0] = rigidInputs_;
  error->record.inputs[1] = skinnedInputs_;
  error->record.inputs[2] = skinnedInputs_;
  for (const uint32_t slot : kErrorSlots) error->header.passes[slot] = &error->record;
  errorBlock_ = error;
  // The host is filled before the first material is made, since each one is given its address.
  // That address has to stay put while they live, which the deleted copy operations help to keep.
  host_ = PCMaterialHost{};
  host_.errorData = error;
  host_.errorSize = sizeof(ErrorBlock);
  host_.builtInLibraries = std::span<const ShaderLibrary* const>(libraries_, kLibraryCount);
  inputs_[0] = defaultInputs_;
  inputs_[1] = rigidInputs_;
  inputs_[2] = skinnedInputs_;
  host_.builtInInputs = std::span<const StreamRequestDecl* const>(inputs_, kInputCount);
  host_.builtInTextures = libraries.deviceTextures;

  error_ = std::make_unique<PCMaterial>(&host_);
  error_->SetData(error, sizeof(ErrorBlock));
  // First index is the set, second the record: set 0 draws with vertex1 in the common slots and
  // vertex3 in slot 5, set 1 with vertex2 and vertex4.
  const ShaderLibrary* vertexBySet[2][2] = {{libraries.vertex1, libraries.vertex3},
                                            {libraries.vertex2, libraries.vertex4}};
  for (uint32_t set = 0; set < 2; ++set) {
    for (const uint32_t kind : kKindOrder) {
      auto* block = new (AllocPCDX11MaterialData(sizeof(DefaultBlock))) DefaultBlock{};
      Sign(&block->header);
      block->header.translucency = kDefaultTranslucency;
      block->header.flagsA = kDefaultFlags;
      block->header.blendWord = kDefaultWords[kind].blendWord;
      block->header.blendFactor = kDefaultWords[kind].blendFactor;
      block->header.level = kDefaultWords[kind].reference;
      block->binding.texture = libraries.texture;
      block->binding.kind = kBindingCategory;
      block->binding.filter = kBindingFilter;
      for (MaterialPassRecord* record : {&block->common, &block->slot5}) {
        record->pixelTextures.reserved = kStageReserved;
        record->pixelTextures.instanceCount = kInstanceTextures;
        // Both records point at the binding in their own block, so a bytewise copy of the block
        // would still refer to the original's binding.
        record->pixelBindings = &block->binding;
        record->instanceRanges[kVertexRangeACount] = 1;
        record->inputs[0] = defaultInputs_;
      }
      block->common.pixel = libraries.pixel1;
      block->common.vertex = vertexBySet[set][0];
      block->slot5.pixel = libraries.pixel2;
      block->slot5.vertex = vertexBySet[set][1];
      for (const uint32_t slot : kCommonSlots) block->header.passes[slot] = &block->common;
      block->header.passes[kSlot5] = &block->slot5;
      auto material = std::make_unique<PCMaterial>(&host_);
      material->SetData(block, sizeof(DefaultBlock));  // the material's block from now on
      // Stored by kind and set, not by creation order, to agree with DefaultMaterialIndex: kind 3
      // in set 1 lands at 3 x 2 + 1 = 7, which is what draw flags 3 without bit 28 select. Kind 7
      // would give 14 or 15, past the end, and GetDefault answers null.
      defaults_[kind * 2 + set] = std::move(material);
    }
  }
}

// The materials go first because they refer to the host, the error data and the stream requests
// freed below. Only the error block and its name are freed here by hand; a default block was
// handed to its material. Pointers are nulled after freeing, so a second call, such as the
// destructor's after an explicit Release, frees nothing twice.
void PCBuiltInMaterials::Release() {
  for (auto& material : defaults_) material.reset();
  error_.reset();
  for (void* block : {errorBlock_, static_cast<void*>(errorName_)}) {
    if (block != nullptr) FreePCDX11MaterialData(block);
  }
  errorBlock_ = nullptr;
  errorName_ = nullptr;
  host_ = PCMaterialHost{};
  for (StreamRequestDecl** inputs : {&defaultInputs_, &rigidInputs_, &skinnedInputs_}) {
    if (*inputs != nullptr) StreamRequestDecl::Free(*inputs);
    *inputs = nullptr;
  }
}

}  // namespace zyn
