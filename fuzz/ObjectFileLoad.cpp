/*
 * Loads object files for fuzzing: the constructor installs the load hooks, then each run lists the
 * resident objects and finally clears whatever the object table still holds. Both walks first copy
 * pointers or ids into a vector, so callbacks and erasures happen after the walk has ended.
 */
#include "fuzz/ObjectFileLoad.h"

#include "engine/anim/AnimationSection.h"
#include "engine/anim/graph/AnimGraphLoadCheck.h"
#include "engine/collision/components/CollideDefinition.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/objects/ObjectSection.h"

namespace fuzz {

ObjectFileLoad::ObjectFileLoad() {
  zyn::InstallObjectSections();
  zyn::InstallAnimationSections();
  zyn::InstallCollideDefinitionHooks();
  zyn::InstallAnimGraphLoadCheck();
}

std::vector<zyn::ObjectRecord*> ObjectFileLoad::ResidentRecords() {
  std::vector<zyn::ObjectRecord*> records;
  zyn::ForEachObjectRecord(
      [](zyn::ObjectRecord& record, void* user) {
        if (record.state == zyn::kObjectResident) static_cast<std::vector<zyn::ObjectRecord*>*>(user)->push_back(&record);
      },
      &records);
  return records;
}

void ObjectFileLoad::ForgetLeftovers() {
  std::vector<uint32_t> ids;
  zyn::ForEachObjectRecord([](zyn::ObjectRecord& record, void* user) { static_cast<std::vector<uint32_t>*>(user)->push_back(record.objectId); },
                           &ids);
  for (uint32_t id : ids) {
    zyn::ObjectRecord* record = zyn::FindObjectRecord(id);
    // The data block goes first, because its pointer is read from the record erased next.
    zyn::GameHeap().Free(record->data);
    zyn::EraseObjectRecord(id);
  }
}

void WriteSampleObjectSeeds(const char* folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const std::vector<uint8_t> bytes = ConvertedSample("objects/" + name + ".object.txt");
    // A sample that yields no bytes is skipped, so no empty seed is written.
    if (!bytes.empty()) WriteSeed(folder, "object-" + name, bytes);
  }
}

}  // namespace fuzz
