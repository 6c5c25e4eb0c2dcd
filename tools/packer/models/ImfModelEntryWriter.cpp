/*
 * Fills a zeroed entry, copies it to the start of the section's data, then patches that data by
 * byte offset because it may still grow. A model id and a collision list each bring their own
 * relocation, and without them the matching pointer word stays zero.
 */
#include "tools/packer/models/ImfModelEntryWriter.h"

#include <cstddef>
#include <cstring>

#include "engine/render/resources/RenderSections.h"
#include "tools/packer/materials/MaterialWriter.h"

namespace packer {
namespace {

// Resource relocations count in 32-bit words, while the internal relocation for the collision list
// below takes byte offsets.
constexpr uint32_t kModelWordIndex = offsetof(zyn::ImfModelResourceEntry, model) / sizeof(uint32_t);

void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t word) { memcpy(bytes.data() + offset, &word, 4); }

}  // namespace

SectionFileSection WriteImfModelEntrySection(const ImfModelEntrySource& source) {
  zyn::ImfModelResourceEntry entry;
  // Clears padding as well as fields, since the whole struct is copied out byte for byte.
  memset(&entry, 0, sizeof(entry));
  entry.state = source.state;
  entry.fixedKind = source.fixedKind;
  entry.lodMode = source.lodMode;
  memcpy(entry.centre, source.centre.data(), sizeof(entry.centre));
  memcpy(entry.lods, source.lods.data(), sizeof(entry.lods));

  SectionFileSection section;
  section.type = kShaderLibSectionType;
  section.id = source.key;
  section.param = zyn::ShaderLibSection::kDataEntryParam;
  section.data.resize(sizeof(entry));
  memcpy(section.data.data(), &entry, sizeof(entry));
  if (source.model != 0) {
    PutWord(section.data, offsetof(zyn::ImfModelResourceEntry, model), source.model);
    section.relocations.resourcePointers.push_back({kModelWordIndex, kRenderModelSectionType});
  }
  if (!source.collisionMaterials.empty()) {
    // The list's offset is the data size before growing, so it must be taken ahead of the resize.
    const auto list = static_cast<uint32_t>(section.data.size());
    const auto count = static_cast<uint32_t>(source.collisionMaterials.size());
    section.data.resize(list + offsetof(zyn::ImfCollisionItems, items) + count * sizeof(zyn::ImfCollisionItem));
    PutWord(section.data, list, count);
    for (uint32_t i = 0; i < count; ++i) {
      const size_t item = list + offsetof(zyn::ImfCollisionItems, items) + i * sizeof(zyn::ImfCollisionItem);
      // The cast keeps the bits, so -1 is stored as 0xFFFFFFFF.
      PutWord(section.data, item + offsetof(zyn::ImfCollisionItem, materialId),
              static_cast<uint32_t>(source.collisionMaterials[i]));
    }
    section.relocations.internalPointers.push_back({offsetof(zyn::ImfModelResourceEntry, collision), list});
  }
  return section;
}

}  // namespace packer
