/*
 * Gathers everything a unit carries into one list of sections and hands it to WriteSectionFile,
 * which turns it into bytes. The unit's data comes first because it is the primary section, and
 * graphs, camera blocks, textures and level model entries follow in that order. Sections built
 * from a ByteLayout also bring their pointers along as relocations.
 */
#include "tools/packer/units/UnitFileWriter.h"

#include "engine/resource/SectionFormat.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace packer {

namespace {
// Section type of plain memory blocks, which the unit's data is.
constexpr uint8_t kGenericSectionType = 0;
// Render resources of the render device, and the sub-type of their textures.
constexpr uint8_t kRenderResourceSectionType = 5;
constexpr uint8_t kTextureSubType = 5;
}  // namespace

std::vector<uint8_t> WriteUnitFile(const UnitSource& unit) {
  const ByteLayout data = LayOutUnitData(unit);
  SectionFileContents file;
  // Index 0 is the unit data section, so that section has to be added before the others.
  file.primary = 0;
  file.aligned = true;
  // This reference is finished with before the loops below add sections, because growing the list
  // may move its elements.
  SectionFileSection& section = file.sections.emplace_back();
  section.type = kGenericSectionType;
  section.id = static_cast<uint32_t>(unit.unitId);
  section.data = data.bytes;
  // Each pointer pairs the offset of the pointer field with the offset it leads to, both within
  // this same section.
  for (const RecordPointer& pointer : data.pointers) {
    section.relocations.internalPointers.push_back({pointer.offset, pointer.target});
  }
  for (const UnitGraphSource& graph : unit.graphs) {
    const ByteLayout bytes = WriteActionGraph(graph.graph);
    SectionFileSection& design = file.sections.emplace_back();
    design.type = zyn::kDesignDataSectionType;
    design.id = graph.resourceId;
    design.data = bytes.bytes;
    for (const RecordPointer& pointer : bytes.pointers)
      design.relocations.internalPointers.push_back({pointer.offset, pointer.target});
  }
  // Camera blocks and the shakes below come as finished bytes, so they get no relocations, unlike
  // the graphs.
  for (const UnitCameraDataSource& camera : unit.cameraData) {
    SectionFileSection& design = file.sections.emplace_back();
    design.type = zyn::kDesignDataSectionType;
    design.id = camera.resourceId;
    design.data = WriteCameraData(camera.camera);
  }
  for (const UnitCameraShakeSource& shake : unit.cameraShakes) {
    SectionFileSection& design = file.sections.emplace_back();
    design.type = zyn::kDesignDataSectionType;
    design.id = shake.resourceId;
    design.data = WriteCameraShakeRecord(shake.shake);
  }
  for (const UnitTextureSource& texture : unit.textures) {
    SectionFileSection& resource = file.sections.emplace_back();
    resource.type = kRenderResourceSectionType;
    resource.subType = kTextureSubType;
    resource.id = texture.resourceId;
    resource.data = texture.bytes;
  }
  for (const ImfModelEntrySource& entry : unit.imfModels) file.sections.push_back(WriteImfModelEntrySection(entry));
  file.dependencies = unit.dependencies;
  return WriteSectionFile(file);
}

}  // namespace packer
