#pragma once
// Loads packer-written render-mesh data into a Direct3D 11 render model as the section
// loader would: the bytes filled in, the prefix's internal pointers made addresses, and each
// table entry's section id replaced by the object a test names for it.
//
//   std::map<uint32_t, void*> objects = {{kStoneId, stone}};
//   zyn::PCDX11RenderModel* model = zyn::test::LoadRenderMesh(device, packer::WriteRenderMesh(mesh), objects);

#include <cstring>
#include <map>

#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/models/PCDX11RenderModel.h"
#include "engine/render/resources/RenderResources.h"
#include "tools/packer/models/RenderMeshWriter.h"

namespace zyn::test {

/// Relocates a packer-written block in place; ids missing from `objects` become null.
inline void RelocateSectionBlock(uint8_t* block, const packer::SectionRelocations& relocations,
                                 const std::map<uint32_t, void*>& objects) {
  for (const auto& pointer : relocations.internalPointers) {
    const auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block) + pointer.target);
    std::memcpy(block + pointer.offset, &word, sizeof(word));
  }
  for (const auto& entry : relocations.resourcePointers) {
    uint32_t id = 0;
    std::memcpy(&id, block + entry.wordIndex * 4, sizeof(id));
    const auto found = objects.find(id);
    const auto word = static_cast<uint32_t>(found != objects.end() ? reinterpret_cast<uintptr_t>(found->second) : 0);
    std::memcpy(block + entry.wordIndex * 4, &word, sizeof(word));
  }
}

/// Relocates the mesh block in place; ids missing from `objects` become null.
inline void RelocateRenderMesh(uint8_t* block, const packer::RenderMeshData& data,
                               const std::map<uint32_t, void*>& objects) {
  RelocateSectionBlock(block, data.relocations, objects);
}

/// A model of the data, filled and relocated, not yet constructed.
inline PCDX11RenderModel* LoadRenderMesh(PCDX11RenderDevice* device, const packer::RenderMeshData& data,
                                         const std::map<uint32_t, void*>& objects) {
  auto* model = static_cast<PCDX11RenderModel*>(
      device->CreateRenderResource(kRenderResourceModel, static_cast<uint32_t>(data.bytes.size())));
  model->Fill(data.bytes.data(), static_cast<uint32_t>(data.bytes.size()), 0);
  RelocateRenderMesh(static_cast<uint8_t*>(model->GetData()), data, objects);
  return model;
}

}  // namespace zyn::test
