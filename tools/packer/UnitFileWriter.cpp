#include "tools/packer/UnitFileWriter.h"

#include <cstring>

#include "engine/instance/units/UnitData.h"
#include "tools/packer/SectionFileWriter.h"

namespace packer {

namespace {
// Section type of plain memory blocks, which the unit's root record is.
constexpr uint8_t kGenericSectionType = 0;
}  // namespace

std::vector<uint8_t> WriteUnitFile(const UnitFileSource& unit) {
  zyn::UnitData head{};
  head.version = zyn::kUnitDataVersion;
  head.unitId = unit.unitId;
  SectionFileContents file;
  file.primary = 0;
  file.aligned = true;
  SectionFileSection& section = file.sections.emplace_back();
  section.type = kGenericSectionType;
  section.id = static_cast<uint32_t>(unit.unitId);
  section.data.resize(sizeof(head));
  std::memcpy(section.data.data(), &head, sizeof(head));
  return WriteSectionFile(file);
}

}  // namespace packer
