#pragma once
// A material section written by the packer, placed as the section loader leaves it: its
// bytes in a material data block, internal offsets turned into addresses inside the block,
// and library and texture ids into the addresses a test maps them to (null for the others).
//
//   void* block = zyn::test::PlaceMaterialSection(packer::WriteMaterialSection(source), resources);
//   material.SetData(block, size);   // the material owns the block now

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "engine/core/Ptr32.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace zyn::test {

/// Addresses by (section type, resource id).
using PlacedResources = std::map<std::pair<uint8_t, uint32_t>, const void*>;

inline void* PlaceMaterialSection(const packer::SectionFileSection& section, const PlacedResources& resources) {
  auto* block = static_cast<uint8_t*>(AllocPCDX11MaterialData(static_cast<uint32_t>(section.data.size())));
  memcpy(block, section.data.data(), section.data.size());
  const auto write = [block](uint32_t offset, const void* address) {
    const uint32_t word = Ptr32<const void>(address).Word();
    memcpy(block + offset, &word, sizeof(word));
  };
  for (const auto& pointer : section.relocations.internalPointers) write(pointer.offset, block + pointer.target);
  for (const auto& resource : section.relocations.resourcePointers) {
    uint32_t id;
    memcpy(&id, block + resource.wordIndex * 4, sizeof(id));
    const auto found = resources.find({resource.sectionType, id});
    write(resource.wordIndex * 4, found != resources.end() ? found->second : nullptr);
  }
  return block;
}

}  // namespace zyn::test
