/*
 * Finds a script object's stream unit by two routes: a scan of the unit slots for one that has the
 * object as its own, then the object's bound instance and its stream component. The result points
 * at a shared unit, which the caller does not own.
 */
#include "game/ui/utilities/ScriptObjectUnits.h"

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/natives/instances/NsInstance.h"

namespace zyn {

StreamUnit* StreamUnitOwnedBy(const void* scriptObject) {
  if (scriptObject == nullptr) return nullptr;
  StreamUnit* units = GetStreamUnits();
  // A slot in another state is passed over even if its script object pointer matches.
  for (int i = 0; i < kStreamUnitSlots; ++i)
    if (units[i].GetState() == StreamUnit::kLoaded && units[i].scriptObject == scriptObject) return &units[i];
  return nullptr;
}

StreamUnit* StreamUnitOfInstance(const Instance& instance) {
  const StreamComponent* stream = GetStreamComponent(&instance);
  return stream != nullptr ? FindStreamUnit(stream->currentUnitId) : nullptr;
}

StreamUnit* GetScriptObjectStreamUnit(ScriptObject* object) {
  if (object == nullptr) return nullptr;
  if (StreamUnit* owned = StreamUnitOwnedBy(object)) return owned;
  const Instance* instance = BoundInstance(object);
  return instance != nullptr ? StreamUnitOfInstance(*instance) : nullptr;
}

}  // namespace zyn
