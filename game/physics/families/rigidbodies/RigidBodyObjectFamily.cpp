#include "game/physics/families/rigidbodies/RigidBodyObjectFamily.h"

#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "game/physics/families/rigidbodies/RigidBodyObject.h"
#include "game/physics/families/rigidbodies/RigidBodyObjectData.h"

namespace zyn {

void RegisterRigidBodyObjectFamily() {
  ObjectFamilyHandlers handlers;
  handlers.update = [](Instance* instance, void*) { RigidBodyObject::Process(*instance); };
  handlers.query = &RigidBodyObject::Query;
  handlers.message = [](Instance* instance, uint32_t id, const void* data) {
    // What the family does not take goes to the instance default, which knows only hiding.
    if (!RigidBodyObject::HandleMessage(*instance, id, data)) HandleHideMessage(*instance, id, data);
  };
  RegisterObjectFamily(kRigidBodyFamilyId, handlers);
}

}  // namespace zyn
