/*
 * Resolves the owner handle afresh on each call; the dynamic_cast turns an object of another class
 * into null.
 */
#include "game/net/components/ComponentOwner.h"

#include "game/net/instances/NetInstance.h"
#include "net/objects/DOCore.h"

namespace zyn {

NetInstance* FindOwnerInstance(const NetComponent& component) {
  Corvane::DuplicatedObject* owner = Corvane::DOCore::FindObject(component.m_ComponentOwner.m_Handle);
  return dynamic_cast<NetInstance*>(owner);
}

}  // namespace zyn
