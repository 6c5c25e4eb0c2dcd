/*
 * Builds the fallback materials as blocks of material data and passes them through
 * PCDX11Material::SetData, the same checks that other data given to a material goes through. Build
 * makes the input declarations, names and error record first, since host_ must name that record
 * before a material is given data. Each default material is handed its own record, while the error
 * record, the two names and the declarations stay with the set, and Release frees them after the
 * materials. The set built last is published through g_current.
 */
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/params/StreamRequestDecl.h"
#include "engine/render/params/VertexDecl.h"

namespace zyn {

namespace {

const PCDX11BuiltInMaterials* g_current = nullptr;  // main thread

// The record of one built-in material: its header and its draw block, which every pass
// record the draws use points at.
struct BuiltInRecord {
  MaterialDataHeader header;
  MaterialPassRecord draw;
};
// Header and draw block must be adjacent without padding, as kRecordBytes is the plain sum of
// their sizes.
static_assert(sizeof(BuiltInRecord) == PCDX11BuiltInMaterials::kRecordBytes);

constexpr uint32_t kDrawPassKinds[] = {0, 1, 3, 8};
constexpr uint32_t kAllChannels = 15;
constexpr uint8_t kOpaqueLevel = 127;
constexpr uint8_t kBlendedLevel = 1;
const char kBuiltInName[] = "BuiltInMaterial";
const char kErrorName[] = "ErrorMaterial";

// What each built-in material of a group is given: blend word, blend factor, level.
struct BuiltInWords {
  uint32_t blendWord;
  uint32_t blendFactor;
  uint8_t level;
};
constexpr BuiltInWords kBuiltInWords[PCDX11BuiltInMaterials::kGroupSize] = {
    {0x06010010, 0, kOpaqueLevel},        {0x06540541, 0, kBlendedLevel}, {0x26140141, 0, kBlendedLevel},
    {0x26144145, 0, kBlendedLevel},       {0x47460461, 0, kBlendedLevel}, {0x07BA0BA1, 0x80808080, kBlendedLevel},
    {0x07010010, 0, kOpaqueLevel}};
constexpr uint32_t kFirstSecondBlendWord = 0x06010010;

// The libraries each template draws with (slots of the built-in library table): the first
// two pixel libraries and the first two vertex libraries, one pair a template.
struct TemplateLibraries {
  int32_t vertexSlot;
  int32_t pixelSlot;
};
constexpr TemplateLibraries kTemplateLibraries[PCDX11BuiltInMaterials::kGroupCount] = {{1, 0}, {2, 12}};

// The error record's words.
constexpr uint32_t kErrorWord2 = 15;
constexpr uint32_t kErrorBlendWord = 0x07010010;
constexpr uint32_t kErrorColour = 0xFF808080;
constexpr uint32_t kErrorSecondBlendWord = 0x06540541;
constexpr uint8_t kErrorLevel = 128;
constexpr uint8_t kErrorAlphaReference = 127;
constexpr uint32_t kErrorBlendStates[4] = {0xFF00000E, 0xFF00000E, 0xFFFF, 0};

// The built-in names sit in the game heap with the records: data words hold their addresses.
char* CopyName(const char* name) {
  const size_t bytes = strlen(name) + 1;
  auto* copy = static_cast<char*>(AllocPCDX11MaterialData(static_cast<uint32_t>(bytes)));
  memcpy(copy, name, bytes);
  return copy;
}

// Constructs the record in place in heap memory, so words that are not set afterwards hold their
// initial values rather than leftovers.
BuiltInRecord* NewRecord() {
  return new (AllocPCDX11MaterialData(sizeof(BuiltInRecord))) BuiltInRecord{};
}

void SignRecord(BuiltInRecord* record, const char* name) {
  record->header.version = kMaterialDataVersion;
  record->header.magic = kMaterialDataMagic;
  record->header.word2 = kErrorWord2;
  record->header.name = name;
  for (const uint32_t kind : kDrawPassKinds) record->header.passes[kind] = &record->draw;
}

// The cast to the base comes before the store, so the word holds the address of the ShaderLibrary
// part, the type PCDX11Material::ShaderIsLoaded reads it as. With both libraries null, SetData
// finds the record unusable and falls back to the error record.
void SetLibraries(MaterialPassRecord* draw, const PCDX11ShaderLib* vertex, const PCDX11ShaderLib* pixel) {
  draw->vertex = vertex != nullptr ? static_cast<const ShaderLibrary*>(vertex) : nullptr;
  draw->pixel = pixel != nullptr ? static_cast<const ShaderLibrary*>(pixel) : nullptr;
}

// One position entry for rigid meshes, or three with bone indices and weights. The weight entry
// alone carries 1, 0, 0, 0, the full weight on the first bone.
StreamRequestDecl* PositionInputs(bool skinned) {
  const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  const float wholeFirstBone[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  StreamRequestEntry entries[3] = {};
  entries[0] = {VertexDecl::SemanticId("POSITION"), StreamRequestEntry::kAutoOffset, VertexDeclElement::kTypeThreeFloats,
                0, {none[0], none[1], none[2], none[3]}};
  if (!skinned) return StreamRequestDecl::Create(entries, 1, 0);
  entries[1] = {VertexDecl::SemanticId("BLENDINDICES"), StreamRequestEntry::kAutoOffset,
                VertexDeclElement::kTypePackedColor, 0, {none[0], none[1], none[2], none[3]}};
  entries[2] = {VertexDecl::SemanticId("BLENDWEIGHT"), StreamRequestEntry::kAutoOffset, VertexDeclElement::kTypeColor, 0,
                {wholeFirstBone[0], wholeFirstBone[1], wholeFirstBone[2], wholeFirstBone[3]}};
  return StreamRequestDecl::Create(entries, 3, 0);
}

}  // namespace

void PCDX11BuiltInMaterials::Build(const PCDX11BuiltInShaderLibs& libraries) {
  // Building again starts from empty members, so the earlier set's blocks are freed before their
  // pointers are overwritten.
  Release();
  rigidInputs_ = PositionInputs(false);
  skinnedInputs_ = PositionInputs(true);

  errorName_ = CopyName(kErrorName);
  builtInName_ = CopyName(kBuiltInName);
  BuiltInRecord* error = NewRecord();
  SignRecord(error, errorName_);
  error->header.blendWord = kErrorBlendWord;
  error->header.colour = kErrorColour;
  error->header.secondBlendWord = kErrorSecondBlendWord;
  error->header.level = kErrorLevel;
  error->header.alphaReference = kErrorAlphaReference;
  memcpy(error->header.blendStates, kErrorBlendStates, sizeof(kErrorBlendStates));
  SetLibraries(&error->draw, libraries.GetErrorVertexLibrary(), libraries.GetErrorPixelLibrary());
  error->draw.inputs[0] = rigidInputs_;
  error->draw.inputs[1] = skinnedInputs_;
  error->draw.inputs[2] = skinnedInputs_;
  errorRecord_ = error;
  // Materials keep a pointer to host_, and host_ one to `libraries`, so both must outlive the
  // materials.
  host_ = PCDX11MaterialHost{error, sizeof(BuiltInRecord), &libraries, nullptr, false};

  error_ = std::make_unique<PCDX11Material>(&host_);
  // This block is the host's default data, so the material does not take ownership and Release
  // frees it through errorRecord_.
  error_->SetData(error, sizeof(BuiltInRecord));
  for (uint32_t group = 0; group < kGroupCount; ++group) {
    for (uint32_t kind = 0; kind < kGroupSize; ++kind) {
      BuiltInRecord* record = NewRecord();
      SignRecord(record, builtInName_);
      record->header.blendWord = kBuiltInWords[kind].blendWord;
      record->header.blendFactor = kBuiltInWords[kind].blendFactor;
      record->header.level = kBuiltInWords[kind].level;
      if (kind == 0) record->header.secondBlendWord = kFirstSecondBlendWord;
      SetLibraries(&record->draw, libraries.GetLibrary(kTemplateLibraries[group].vertexSlot),
                   libraries.GetLibrary(kTemplateLibraries[group].pixelSlot));
      record->draw.inputs[0] = rigidInputs_;
      record->draw.inputs[1] = skinnedInputs_;
      record->draw.inputs[2] = skinnedInputs_;
      auto material = std::make_unique<PCDX11Material>(&host_);
      // The material owns the record from here on and frees it, at once if it finds the record
      // unusable.
      material->SetData(record, sizeof(BuiltInRecord));
      // The kind is the outer step: kind 2 of the second group goes to 2 * 2 + 1 = 5.
      defaults_[kind * kGroupCount + group] = std::move(material);
    }
  }
  g_current = this;
}

void PCDX11BuiltInMaterials::Release() {
  // Another set may have been built since; only the current one clears the pointer.
  if (g_current == this) g_current = nullptr;
  // Materials go before the blocks and host_, because their views may point into the error record.
  for (auto& material : defaults_) material.reset();
  error_.reset();
  for (void* block : {errorRecord_, static_cast<void*>(errorName_), static_cast<void*>(builtInName_)}) {
    if (block != nullptr) FreePCDX11MaterialData(block);
  }
  errorRecord_ = nullptr;
  errorName_ = builtInName_ = nullptr;
  host_ = PCDX11MaterialHost{};
  if (rigidInputs_ != nullptr) StreamRequestDecl::Free(rigidInputs_);
  if (skinnedInputs_ != nullptr) StreamRequestDecl::Free(skinnedInputs_);
  rigidInputs_ = skinnedInputs_ = nullptr;
}

// The bound matters for an index made from masked flags: 2 * 7 + 1 = 15 lies past the fourteen
// entries and gives null.
PCDX11Material* PCDX11BuiltInMaterials::GetDefault(uint32_t index) const {
  return index < kDefaultCount ? defaults_[index].get() : nullptr;
}

const PCDX11BuiltInMaterials* CurrentPCDX11BuiltInMaterials() { return g_current; }

}  // namespace zyn
