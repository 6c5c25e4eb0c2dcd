#include "game/player/statecontrol/StateControlTemplate.h"

#include "game/player/statecontrol/BaseHandlerLists.h"

namespace zyn {

namespace {

StateControlTemplate*& TheTemplate() {
  static StateControlTemplate* shared = nullptr;
  return shared;
}

}  // namespace

uint16_t& PropertyPassTagCounter() {
  static uint16_t counter = 0;
  return counter;
}

StateControlTemplate* StateControlTemplate::Get() {
  StateControlTemplate*& shared = TheTemplate();
  if (shared != nullptr) return shared;
  shared = new StateControlTemplate;
  for (StateControlEntry& e : shared->entries) {
    e.Clear();
    e.cache = {};
  }
  shared->LoadConditionHandlers(BaseConditionHandlers());
  shared->LoadOnSetHandlers(BaseOnSetHandlers());
  shared->LoadStateHandlers(BaseStateHandlers());
  PropertyPassTagCounter() = 0;
  return shared;
}

void StateControlTemplate::Release() {
  StateControlTemplate*& shared = TheTemplate();
  if (shared == nullptr || --shared->referenceCount > 0) return;
  delete shared;
  shared = nullptr;
  PropertyPassTagCounter() = 0;
}

bool StateControlTemplate::Exists() { return TheTemplate() != nullptr; }

uint16_t StateControlTemplate::NextUniqueId() {
  ++lastUniqueId;
  if (lastUniqueId == 0) lastUniqueId = 1;
  return lastUniqueId;
}

int32_t StateControlTemplate::LoadStateHandlers(const StateHandlerRecord* list) {
  zyn::LoadStateHandlers(entries, list);
  return 0;
}

int32_t StateControlTemplate::LoadOnSetHandlers(const OnSetHandlerRecord* list) {
  zyn::LoadOnSetHandlers(entries, list);
  return 0;
}

int32_t StateControlTemplate::LoadConditionHandlers(const ConditionHandlerRecord* list) {
  zyn::LoadConditionHandlers(entries, list);
  return 0;
}

}  // namespace zyn
