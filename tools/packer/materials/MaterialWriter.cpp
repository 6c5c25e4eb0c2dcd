/*
 * Turns a MaterialFileSource into the bytes of a section file, with one section per shader library
 * followed by one per material. A material section is built front to back in a growing byte
 * vector: the header, then each pass record with its bindings and constants, then the name.
 * MaterialLayout hands out offsets in that vector and records a relocation for each word that
 * refers to another place or resource. Records are reserved zeroed, so a pointer or count that
 * isn't written stays 0. Library sections are filled with generated shader containers.
 */
#include "tools/packer/materials/MaterialWriter.h"

#include <cstddef>
#include <cstring>

#include "engine/render/dx11/materials/PCDX11MaterialData.h"
#include "platform/d3d/ShaderContainer.h"
#include "tools/packer/shaders/ShaderBlobWriter.h"
#include "tools/packer/shaders/ShaderContainerWriter.h"

namespace packer {
namespace {

using zyn::MaterialDataHeader;
using zyn::MaterialPassRecord;
using zyn::MaterialSecondaryRecord;
using zyn::MaterialTextureBinding;

constexpr uint32_t kWordBytes = 4;
constexpr uint32_t kShaderKindPixel = 1;
constexpr uint32_t kShaderKindVertex = 2;
constexpr uint32_t kShaderKindHull = 3;
constexpr uint32_t kShaderKindDomain = 4;

// The material's bytes, laid out as it goes, with the relocations of the words written.
class MaterialLayout {
 public:
  // Keeps a pointer to the section, which must outlive the layout. Places are passed around as
  // offsets rather than addresses, because Reserve may move the bytes.
  explicit MaterialLayout(SectionFileSection* section) : section_(section) {}

  /// Room for `bytes` (a whole number of words) at the end; its offset.
  uint32_t Reserve(size_t bytes) {
    // Rounds the size up to whole words: 13 bytes become (13 + 3) / 4 * 4 = 16. Each block
    // therefore starts on a word boundary, and the padding and any field not written later are 0.
    const auto offset = static_cast<uint32_t>(Data().size());
    Data().resize(offset + (bytes + kWordBytes - 1) / kWordBytes * kWordBytes, 0);
    return offset;
  }
  // Copies into room that already exists and doesn't grow the data, so the range must come from an
  // earlier Reserve.
  void Put(uint32_t offset, const void* bytes, size_t count) { memcpy(Data().data() + offset, bytes, count); }
  void PutWord(uint32_t offset, uint32_t word) { Put(offset, &word, sizeof(word)); }
  /// The word at `offset` points at `target` within the data.
  void Point(uint32_t offset, uint32_t target) {
    // The target offset goes both into the word itself and into the relocation, and the two must
    // agree.
    PutWord(offset, target);
    section_->relocations.internalPointers.push_back({offset, target});
  }
  /// The word at `offset` holds resource `id` of a section type, turned into its address.
  void Resource(uint32_t offset, uint32_t id, uint8_t type) {
    // Resource relocations count in words while internal pointers use bytes: the word at byte 64
    // is recorded as 16. The offset must be a multiple of 4, or the division would name the wrong
    // word.
    PutWord(offset, id);
    section_->relocations.resourcePointers.push_back({offset / kWordBytes, type});
  }
  /// A shader-library word: none, unresolved, or a library's address.
  void Library(uint32_t offset, uint32_t id) {
    // Both special values are stored as plain words without a relocation, since there is no
    // resource to look up.
    if (id == 0 || id == kUnresolvedLibrary) {
      PutWord(offset, id);
    } else {
      Resource(offset, id, kShaderLibSectionType);
    }
  }
  /// Constant registers at the end; their offset (0 when there are none).
  uint32_t Constants(const std::vector<float>& floats) {
    // Reserves whole registers and copies just the floats given, leaving the rest 0. With four
    // floats a register, 5 floats take two registers: 32 bytes reserved, 20 copied, 12 left zero.
    if (floats.empty()) return 0;
    const uint32_t registers = RegisterCount(floats);
    const uint32_t offset = Reserve(size_t{registers} * kMaterialFloatsPerRegister * sizeof(float));
    Put(offset, floats.data(), floats.size() * sizeof(float));
    return offset;
  }
  static uint32_t RegisterCount(const std::vector<float>& floats) {
    return static_cast<uint32_t>((floats.size() + kMaterialFloatsPerRegister - 1) / kMaterialFloatsPerRegister);
  }

 private:
  std::vector<uint8_t>& Data() { return section_->data; }
  SectionFileSection* section_;
};

// Serves both the pixel and the vertex stage: `record` is the offset of the pass record, and the
// four `...At` arguments are field offsets within it. A stage without textures or constants leaves
// the matching pointer 0.
void WriteStage(MaterialLayout* layout, const MaterialStageSource& stage, uint32_t record, size_t texturesAt,
                size_t bindingsAt, size_t registersAt, size_t constantsAt) {
  // A byte holds the count, so a stage may have at most 255 textures; 256 would wrap to 0. The
  // source reader enforces this limit.
  const auto count = static_cast<uint8_t>(stage.textures.size());
  const zyn::MaterialStageTextures textures{0, 0, count, count};
  layout->Put(record + static_cast<uint32_t>(texturesAt), &textures, sizeof(textures));
  if (!stage.textures.empty()) {
    const uint32_t bindings = layout->Reserve(stage.textures.size() * sizeof(MaterialTextureBinding));
    for (size_t i = 0; i < stage.textures.size(); ++i) {
      const MaterialTextureSource& source = stage.textures[i];
      const auto at = bindings + static_cast<uint32_t>(i * sizeof(MaterialTextureBinding));
      // Texture 0 gets no relocation and its word stays 0 from Reserve, but the binding still
      // takes its place in the table and keeps its slot and kind.
      if (source.texture != 0) layout->Resource(at, source.texture, kTextureResourceSectionType);
      layout->Put(at + offsetof(MaterialTextureBinding, mipBias), &source.mipBias, sizeof(float));
      layout->Put(at + offsetof(MaterialTextureBinding, kind), &source.kind, 1);
      layout->Put(at + offsetof(MaterialTextureBinding, slot), &source.slot, 1);
      layout->Put(at + offsetof(MaterialTextureBinding, filter), &source.filter, 2);
    }
    layout->Point(record + static_cast<uint32_t>(bindingsAt), bindings);
  }
  if (!stage.constants.empty()) {
    // Count and pointer are written together, so a nonzero register count comes with a pointer to
    // the registers.
    layout->PutWord(record + static_cast<uint32_t>(registersAt), MaterialLayout::RegisterCount(stage.constants));
    layout->Point(record + static_cast<uint32_t>(constantsAt), layout->Constants(stage.constants));
  }
}

// Appends the secondary record and points the pass record at it; without a call the pass's pointer
// stays 0. The hull and domain constants follow the record, each with a count and pointer as in
// WriteStage.
void WriteTessellation(MaterialLayout* layout, const MaterialTessellationSource& source, uint32_t record) {
  const uint32_t secondary = layout->Reserve(sizeof(MaterialSecondaryRecord));
  layout->Point(record + offsetof(MaterialPassRecord, secondary), secondary);
  layout->Library(secondary + offsetof(MaterialSecondaryRecord, hull), source.hull);
  layout->Library(secondary + offsetof(MaterialSecondaryRecord, domain), source.domain);
  // One copy fills four fields, so the record must hold these floats next to each other, in this
  // order, from startDistance on.
  const float distances[] = {source.startDistance, source.fadeLength, source.sizeValue, source.distance};
  layout->Put(secondary + offsetof(MaterialSecondaryRecord, startDistance), distances, sizeof(distances));
  if (!source.hullConstants.empty()) {
    layout->PutWord(secondary + offsetof(MaterialSecondaryRecord, hullRegisters),
                    MaterialLayout::RegisterCount(source.hullConstants));
    layout->Point(secondary + offsetof(MaterialSecondaryRecord, hullConstants), layout->Constants(source.hullConstants));
  }
  if (!source.domainConstants.empty()) {
    layout->PutWord(secondary + offsetof(MaterialSecondaryRecord, domainRegisters),
                    MaterialLayout::RegisterCount(source.domainConstants));
    layout->Point(secondary + offsetof(MaterialSecondaryRecord, domainConstants),
                  layout->Constants(source.domainConstants));
  }
}

// Copies the plain words of the header. The pass pointers and the name pointer stay 0 here, since
// their targets have no offsets until WriteMaterialSection places them.
MaterialDataHeader HeaderOf(const MaterialSource& material) {
  MaterialDataHeader header{};
  header.version = zyn::kMaterialDataVersion;
  header.id = material.id;
  header.word2 = material.word2;
  header.blendWord = material.blendWord;
  header.blendFactor = material.blendFactor;
  header.translucency = material.translucency;
  header.flagsA = material.flagsA;
  header.flagsB = material.flagsB;
  header.colour = material.colour;
  header.secondBlendWord = material.secondBlendWord;
  header.level = material.level;
  header.alphaReference = material.alphaReference;
  // The length comes from the header's field, so the source must hold at least that many bytes of
  // blend states.
  memcpy(header.blendStates, material.blendStates.data(), sizeof(header.blendStates));
  header.magic = zyn::kMaterialDataMagic;
  return header;
}

platform::d3d::ShaderStage StageOfKind(uint32_t kindWord) {
  using platform::d3d::ShaderStage;
  switch (kindWord) {
    case kShaderKindPixel: return ShaderStage::Pixel;
    case kShaderKindHull: return ShaderStage::Hull;
    case kShaderKindDomain: return ShaderStage::Domain;
    // Takes the vertex kind and any kind word not listed above.
    default: return ShaderStage::Vertex;
  }
}

}  // namespace

// The header must be reserved first so that it sits at offset 0 of the section. It is copied in
// before the passes, because Point then fills its pointer fields, and a later copy would set them
// back to 0.
SectionFileSection WriteMaterialSection(const MaterialSource& material) {
  SectionFileSection section;
  section.type = kMaterialDataSectionType;
  section.id = material.id;
  section.relocations.forceBlock = true;
  MaterialLayout layout(&section);
  const uint32_t header = layout.Reserve(sizeof(MaterialDataHeader));
  const MaterialDataHeader words = HeaderOf(material);
  layout.Put(header, &words, sizeof(words));
  for (const MaterialPassSource& pass : material.passes) {
    // A kind past the table would put its pointer over the header fields or data that follow.
    if (pass.kind >= zyn::kMaterialPassCount) continue;  // the readers reject these
    const uint32_t record = layout.Reserve(sizeof(MaterialPassRecord));
    // The kind selects the slot, not the order in the source: kind 2 writes the word 8 bytes into
    // `passes`. Kinds the material lacks keep a 0 pointer.
    layout.Point(header + offsetof(MaterialDataHeader, passes) + pass.kind * kWordBytes, record);
    layout.Library(record + offsetof(MaterialPassRecord, vertex), pass.vertex);
    layout.Library(record + offsetof(MaterialPassRecord, pixel), pass.pixel);
    layout.PutWord(record + offsetof(MaterialPassRecord, mode), pass.mode);
    WriteStage(&layout, pass.pixelStage, record, offsetof(MaterialPassRecord, pixelTextures),
               offsetof(MaterialPassRecord, pixelBindings), offsetof(MaterialPassRecord, pixelRegisters),
               offsetof(MaterialPassRecord, pixelConstants));
    WriteStage(&layout, pass.vertexStage, record, offsetof(MaterialPassRecord, vertexTextures),
               offsetof(MaterialPassRecord, vertexBindings), offsetof(MaterialPassRecord, vertexRegisters),
               offsetof(MaterialPassRecord, vertexConstants));
    if (pass.tessellation) WriteTessellation(&layout, *pass.tessellation, record);
  }
  // The extra byte is the terminating zero: "rock" needs 5 bytes and takes 8 after rounding.
  const uint32_t name = layout.Reserve(material.name.size() + 1);
  layout.Put(name, material.name.c_str(), material.name.size() + 1);
  layout.Point(header + offsetof(MaterialDataHeader, name), name);
  return section;
}

// Builds a container with a single POSITION input for the library's stage and repeats its code for
// each entry, so entries differ only by key.
SectionFileSection WriteMaterialLibrarySection(const MaterialLibrarySource& library) {
  ShaderContainerSource program;
  program.stage = StageOfKind(library.kindWord);
  program.modelMajor = 4;
  program.inputs.push_back({"POSITION", 0, 0});
  const std::vector<uint8_t> code = WriteShaderContainer(program);
  std::vector<std::optional<ShaderRecordSource>> entries;
  // The key packs library id, kind and entry into separate bits: id 5, kind 1, entry 2 gives
  // 0x0000000500010002. An entry number must stay below 65536 to keep clear of the kind; the
  // reader allows 64 entries.
  for (uint32_t entry = 0; entry < library.entries; ++entry) {
    // One key a library entry: entries of different libraries are different shaders.
    const uint64_t key = (uint64_t{library.id} << 32) | (uint64_t{library.kindWord} << 16) | entry;
    entries.push_back(ShaderRecordSource{kShaderRecordFirstWord, key, code});
  }
  SectionFileSection section;
  section.type = kShaderLibSectionType;
  section.id = library.id;
  section.data = WriteShaderLibraryData(library.kindWord, WriteShaderBlob(entries));
  return section;
}

std::vector<uint8_t> WriteMaterialFile(const MaterialFileSource& file) {
  SectionFileContents contents;
  contents.aligned = true;
  for (const MaterialLibrarySource& library : file.libraries) {
    contents.sections.push_back(WriteMaterialLibrarySection(library));
  }
  for (const MaterialSource& material : file.materials) {
    // The primary section is the first material. With two libraries ahead of it the index is 2,
    // and later materials find it already set.
    if (contents.primary < 0) contents.primary = static_cast<int32_t>(contents.sections.size());
    contents.sections.push_back(WriteMaterialSection(material));
  }
  return WriteSectionFile(contents);
}

}  // namespace packer
