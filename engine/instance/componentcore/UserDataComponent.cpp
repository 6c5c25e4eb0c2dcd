/*
 * Keeps an instance's user-data records in a singly linked list, newest first, and deletes those
 * still linked when the component goes. The state handler is read from the head record, so a Push,
 * or an Unlink of the head, changes which handler SetStateHandler sees.
 */
#include "engine/instance/componentcore/UserDataComponent.h"

#include "engine/core/events/EventId.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {
constexpr EventId kControlDeInit = MakeEventId("evControlDeInit");
constexpr EventId kControlInit = MakeEventId("evControlInit");
}  // namespace

UserDataComponent::~UserDataComponent() {
  while (head != nullptr) {
    InstanceUserData* record = head;
    head = record->next;
    delete record;
  }
}

void UserDataComponent::Push(InstanceUserData* record) {
  record->next = head;
  head = record;
}

void UserDataComponent::Unlink(InstanceUserData* record) {
  // `link` addresses the pointer that leads to the record, so removing the head needs no separate
  // case.
  for (InstanceUserData** link = &head; *link != nullptr; link = &(*link)->next) {
    if (*link != record) continue;
    *link = record->next;
    record->next = nullptr;
    return;
  }
}

UserDataComponent& GetOrCreateUserDataComponent(Instance& instance) {
  if (instance.userData == nullptr) instance.userData = new UserDataComponent(&instance);
  return *instance.userData;
}

void DestroyUserDataComponent(Instance& instance) {
  UserDataComponent* component = instance.userData;
  instance.userData = nullptr;
  delete component;
}

uintptr_t SetStateHandler(Instance& instance, InstanceStateHandler handler, uintptr_t value) {
  InstanceUserData* record = instance.userData != nullptr ? instance.userData->head : nullptr;
  if (record == nullptr) return 0;
  if (record->stateHandler != nullptr) record->stateHandler(&instance, {kControlDeInit, 0});
  // Stored before the init message, so a handler that switches state during evControlInit is
  // itself sent evControlDeInit, and the nested choice stays.
  record->stateHandler = handler;
  return handler != nullptr ? handler(&instance, {kControlInit, value}) : 0;
}

}  // namespace zyn
