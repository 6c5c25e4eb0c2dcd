/*
 * Lays a runnable's root record and the data it points to into one block, then wraps that block as
 * the single section of a section file. LayOutRunnable notes each pointer as an offset and a
 * target, and WriteRunnableFile turns those notes into relocations.
 */
#include "tools/packer/units/RunnableWriter.h"

#include <cstddef>

#include "engine/world/frame/Runnable.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace packer {

namespace {
// Type (plain memory) and id of the runnable's one section.
constexpr uint8_t kRunnableSectionType = 0;
constexpr uint32_t kRunnableSectionId = 1;
}  // namespace

// The root is appended first and everything it refers to follows. A list that is not given leaves
// its pointer field unset, whereas a given but empty one is still appended.
ByteLayout LayOutRunnable(const RunnableSource& runnable) {
  ByteLayout out;
  const uint32_t root = out.Append(sizeof(zyn::RunnableData));
  out.Put<uint16_t>(root + offsetof(zyn::RunnableData, unitId), runnable.unitId);
  out.Point(root + offsetof(zyn::RunnableData, unitName), out.AppendText(runnable.unitName));
  out.Put<uint16_t>(root + offsetof(zyn::RunnableData, startIntroId), runnable.startIntroId);
  if (runnable.variableList) {
    out.Point(root + offsetof(zyn::RunnableData, variableList), AppendVariableList(out, *runnable.variableList));
  }
  if (runnable.valueList) {
    out.Point(root + offsetof(zyn::RunnableData, valueList), AppendVariableValueList(out, *runnable.valueList));
  }
  return out;
}

std::vector<uint8_t> WriteRunnableFile(const RunnableSource& runnable) {
  const ByteLayout data = LayOutRunnable(runnable);
  SectionFileContents file;
  file.primary = 0;
  file.aligned = true;
  SectionFileSection& section = file.sections.emplace_back();
  section.type = kRunnableSectionType;
  section.id = kRunnableSectionId;
  section.data = data.bytes;
  // The section's data is the layout's bytes unchanged, so the noted offsets and targets serve as
  // section offsets without adjustment.
  for (const RecordPointer& pointer : data.pointers) {
    section.relocations.internalPointers.push_back({pointer.offset, pointer.target});
  }
  return WriteSectionFile(file);
}

}  // namespace packer
