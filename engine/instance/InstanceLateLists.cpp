/*
 * Runs the deferred callbacks of instances whose handles were queued earlier in the frame. Both
 * passes walk their list in append order, turn each handle back into an instance, look up the
 * callback on its object component and then empty the list.
 */
#include "engine/instance/InstanceLateLists.h"

#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/InstanceFrameParts.h"

namespace zyn {

bool LateInstanceList::Append(InstanceHandle handle) {
  // With 128 handles stored, the next one is refused and the list stays unchanged; callers learn
  // of the drop only from the result.
  if (count >= kLateListCapacity) return false;
  handles[count++] = handle;
  return true;
}

LateInstanceList& LateUpdateList() {
  static LateInstanceList list;
  return list;
}

LateInstanceList& LateHookList() {
  static LateInstanceList list;
  return list;
}

void RunLateInstanceUpdates() {
  FrameTimeScale& timeScale = GetFrameTimeScale();
  InstanceFrameParts& parts = InstanceFramePartsSlot().Get();
  timeScale.Set(parts.FrameScale());
  LateInstanceList& list = LateUpdateList();
  // The count is read again on each turn, so a handle that a callback appends is still visited in
  // this pass, if there was room for it.
  for (uint32_t i = 0; i < list.count; ++i) {
    Instance* instance = GetInstance(list.handles[i]);
    // An instance can be freed between queuing and this pass, or by an earlier callback, so each
    // handle is resolved just before its use.
    if (instance == nullptr) continue;
    const ObjectComponent* object = GetObjectComponent(instance);
    if (object != nullptr && object->handlers.lateUpdate != nullptr) {
      object->handlers.lateUpdate(instance, timeScale.Record());
    }
  }
  list.Clear();
  timeScale.Set(parts.FrameScale());
}

void RunLateInstanceHooks() {
  LateInstanceList& list = LateHookList();
  for (uint32_t i = 0; i < list.count; ++i) {
    Instance* instance = GetInstance(list.handles[i]);
    if (instance == nullptr) continue;
    const ObjectComponent* object = GetObjectComponent(instance);
    if (object != nullptr && object->lateHook != nullptr) object->lateHook(instance);
  }
  list.Clear();
}

}  // namespace zyn
