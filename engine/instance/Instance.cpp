/*
 * Implements instance teardown, object matching, the extension list and the Euler-to-quaternion
 * conversion. Extensions sit in one array sorted by kind, which the lower-bound searches depend
 * on. The list does not own what it points to, whereas game flags, user data and the ballistic
 * component are released with the instance.
 */
#include "engine/instance/Instance.h"

#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

Instance::~Instance() {
  delete gameFlags;
  delete userData;
  DestroyBallisticComponent(*this);
}

bool Instance::MatchesObjectID(uint32_t objectId, uint32_t scriptTypeId, bool checkType) const {
  if (objectData != nullptr && objectData->objectId == objectId) return true;
  if (!checkType || typeRecord == nullptr) return false;
  for (uint32_t i = 0; i < typeRecord->count; ++i)
    if (typeRecord->ids[i] == scriptTypeId) return true;
  return false;
}

bool Instance::MatchesObjectList(const Instance* instance, const ObjectMatchEntry* entries, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const ObjectMatchEntry& entry = entries[i];
    if (instance == nullptr) {
      if (entry.objectId == 0) return true;
    } else if (instance->MatchesObjectID(entry.objectId, entry.scriptTypeId, entry.checkType != 0)) {
      return true;
    }
  }
  return false;
}

void* Instance::FindExtension(uint32_t kind) const {
  const uint32_t at = extensions.LowerBound(kind);
  // The search may stop at the end or at a larger kind: with kinds 0 and 15 stored, asking for 4
  // lands on 15, which the key test rejects.
  return at < extensions.Count() && extensions[at].key == kind ? extensions[at].value : nullptr;
}

void Instance::SetExtension(uint32_t kind, void* extension) {
  const SortedInsertResult result = extensions.InsertUnique({kind, extension});
  // The kind already exists, so its pointer is overwritten in place; the old extension is not
  // freed here.
  if (!result.inserted) extensions[result.position].value = extension;
}

void Instance::RemoveExtension(uint32_t kind) {
  const uint32_t at = extensions.LowerBound(kind);
  if (at < extensions.Count() && extensions[at].key == kind) extensions.EraseRange(at, at + 1);
}

Quaternion Instance::GetRotationQuaternion() const {
  Quaternion q;
  q.FromEuler(rotation);
  return q;
}

}  // namespace zyn
