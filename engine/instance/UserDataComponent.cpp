/*
 * Manages the linked list of user-data records an instance owns, newest first.
 */
#include "engine/instance/UserDataComponent.h"

#include "engine/instance/Instance.h"

namespace zyn {

UserDataComponent::~UserDataComponent() {
  while (head != nullptr) {
    InstanceUserData* record = head;
    // The link is read before the delete, which takes it away.
    head = record->next;
    delete record;
  }
}

void UserDataComponent::Push(InstanceUserData* record) {
  record->next = head;
  head = record;
}

UserDataComponent& GetOrCreateUserDataComponent(Instance& instance) {
  if (instance.userData == nullptr) instance.userData = new UserDataComponent(&instance);
  return *instance.userData;
}

void DestroyUserDataComponent(Instance& instance) {
  UserDataComponent* component = instance.userData;
  // Cleared first so that record destructors reaching the instance find no half-deleted component.
  instance.userData = nullptr;
  delete component;
}

}  // namespace zyn
