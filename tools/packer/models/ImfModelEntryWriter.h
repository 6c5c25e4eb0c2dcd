#pragma once
// Writes level model entries (what IMF records name by their model key) as data entries of
// the shader library section, laid out by engine/world/imf/ImfModelResources.h: the 132-byte
// entry, its collision list after it, a resource relocation that turns the model word into
// the loaded render model (section type 12) and an internal one for the collision list.
//
//   packer::ImfModelEntrySource tree;
//   tree.key = 0x5101;
//   tree.model = 0x1201;
//   tree.lods[0] = {0.0f, 0.0f, 80.0f, 100.0f};
//   file.sections.push_back(packer::WriteImfModelEntrySection(tree));

#include <array>
#include <cstdint>
#include <vector>

#include "engine/world/imf/ImfModelResources.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace packer {

/// Section type of render models, which the model word names.
constexpr uint8_t kRenderModelSectionType = 12;

struct ImfModelEntrySource {
  uint32_t key = 0;    ///< the model key records name
  uint32_t model = 0;  ///< render model resource id; 0 none
  uint32_t state = 0;
  uint8_t fixedKind = 0;
  uint8_t lodMode = 0;
  std::array<float, 4> centre = {};
  std::array<zyn::ImfLodEntry, zyn::ImfModelResourceEntry::kLodEntries> lods = {};
  /// Collision material ids of items without a mesh of their own (-1: the default); none: no list.
  std::vector<int32_t> collisionMaterials;
};

/// The entry's section (type 9, the data-entry parameter).
SectionFileSection WriteImfModelEntrySection(const ImfModelEntrySource& source);

}  // namespace packer
