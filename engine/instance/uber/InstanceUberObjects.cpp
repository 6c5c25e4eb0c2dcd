/*
 * Connects the uber interface to the actual birth and removal routines. The default implementation
 * passes each call's arguments and result through unchanged, and callers reach it through a
 * service slot.
 */
#include "engine/instance/uber/InstanceUberObjects.h"

#include "engine/instance/lifecycle/UberBirth.h"

namespace zyn {

namespace {

// Has no state of its own, so one shared object serves every caller.
class DefaultUberObjects final : public UberObjects {
 public:
  Instance* BirthFromIntro(IntroRecord& record, uint16_t unitId, void* scriptArgument, bool force,
                           const NetBirthRecord* net, const Vector3* position, const Euler* rotation) override {
    return BirthUberFromIntro(record, unitId, scriptArgument, force, net, position, rotation);
  }
  Instance* BirthObject(Instance* parent, const ObjectData* objectData, uint16_t unitId, const Vector3* position,
                        const Euler* rotation, const void* birthParams, bool startScripts,
                        const NetBirthRecord* net) override {
    return BirthUberObjectInstance(parent, objectData, unitId, position, rotation, birthParams, startScripts, net);
  }
  bool Remove(Instance& instance, RemovalKind kind, bool forget) override {
    return RemoveUberObjectInstance(instance, kind, forget);
  }
};

}  // namespace

ServiceSlot<UberObjects>& UberObjectsSlot() {
  // Declared before the slot that is built on it, so it is constructed first and, as statics are
  // destroyed in reverse order, outlives the slot.
  static DefaultUberObjects routines;
  static ServiceSlot<UberObjects> slot(routines);
  return slot;
}

}  // namespace zyn
