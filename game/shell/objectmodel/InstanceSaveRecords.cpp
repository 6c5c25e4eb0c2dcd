#include "game/shell/objectmodel/InstanceSaveRecords.h"

#include "engine/core/log/Log.h"
#include "engine/instance/InstanceComponents.h"
#include "engine/instance/IntroIds.h"
#include "engine/instance/StateStreams.h"
#include "game/shell/save/InstanceRecords.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"

namespace zyn {

namespace {

// The query whose answer says an instance without other reasons is still saved.
constexpr uint32_t kQuerySavedAnyway = 98;
// The kind-3 record: its two lengths, its id, then the saved data and the state bytes.
constexpr uint32_t kStateRecordSavedBytes = 8;
constexpr uint32_t kStateRecordStateBytes = 12;

void CopyVector(float (&out)[3], const Vector3& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
void CopyAngles(float (&out)[3], const Euler& e) {
  out[0] = e.x;
  out[1] = e.y;
  out[2] = e.z;
}

SaveInstanceFacts FactsOf(Instance& instance) {
  SaveInstanceFacts facts;
  if (const ObjectData* data = instance.objectData) {
    facts.hasObjectData = true;
    facts.definitionFlags0 = data->headerFlags;
    facts.definitionFlags1 = data->flagWord;
    facts.objectId = data->objectId;
  }
  if (const ObjectComponent* object = GetObjectComponent(&instance)) facts.componentFlags = object->stateFlags;
  facts.instanceFlags = instance.flags;
  facts.query98 = Instance::Query(&instance, kQuerySavedAnyway) != 0;
  facts.introId = instance.uniqueId;
  if (const StreamComponent* stream = GetStreamComponent(&instance)) {
    facts.placementUnitId = stream->placementUnitId;
    facts.currentUnitId = stream->currentUnitId;
  }
  const IntroComponent* intro = GetIntroComponent(&instance);
  if (intro != nullptr && intro->introRecord != nullptr) {
    facts.hasPlacementData = true;
    facts.placementFlags = intro->introRecord->flags;
    CopyVector(facts.placementPosition, intro->introRecord->position);
    CopyAngles(facts.placementRotation, intro->introRecord->rotation);
  }
  CopyVector(facts.position, instance.position);
  CopyAngles(facts.rotation, instance.rotation);
  facts.removed = GetWorkingRecord() != nullptr && IsInstanceRemoved(instance.uniqueId);
  return facts;
}

}  // namespace

bool WriteSavedInstance(Instance& instance) {
  SaveInstanceFacts facts = FactsOf(instance);
  const uint32_t kind = ClassifyInstanceForSave(facts);
  if (kind == kInstanceNotSaved) return true;
  uint8_t state[kInstanceStateRecordBytes];
  StateWriter writer(state, sizeof(state));
  if (!instance.SaveState(writer)) {
    Log("Saved state: the state of instance %u does not fit in %u bytes; its record is left out", instance.uniqueId,
        kInstanceStateRecordBytes);
    return false;
  }
  facts.state = state;
  facts.stateBytes = writer.Length();
  WriteInstanceRecord(kind, facts);
  return true;
}

bool ReadSavedInstanceRecord(uint32_t uniqueId, SavedInstanceRecord& out) {
  if (GetActiveRecord() == nullptr) return false;
  const uint8_t* entry = FindRecordOfKind3(uniqueId);
  if (entry == nullptr) return false;
  const uint64_t savedBytes = LoadSaveU32(entry, kStateRecordSavedBytes);
  const uint64_t stateBytes = LoadSaveU32(entry, kStateRecordStateBytes);
  if (kStateRecordHead + savedBytes + stateBytes > GetSaveEntryBytes(entry)) return false;  // a broken record
  out.savedData = entry + kStateRecordHead;
  out.savedBytes = static_cast<uint32_t>(savedBytes);
  out.state = out.savedData + savedBytes;
  out.stateBytes = static_cast<uint32_t>(stateBytes);
  return true;
}

}  // namespace zyn
