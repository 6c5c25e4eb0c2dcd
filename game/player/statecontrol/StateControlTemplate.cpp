/*
 * Builds the shared template on demand, frees it when its last user lets go, and derives handler
 * tables from it. Get takes no reference: a caller raises referenceCount itself and pairs that
 * with one Release. Derived tables are found again by base address and list bytes, so loading
 * equal lists in the same order on the same base ends at the same pointer.
 */
#include "game/player/statecontrol/StateControlTemplate.h"

#include <cstring>

#include "game/player/statecontrol/BaseHandlerLists.h"

namespace zyn {

namespace {

StateControlTemplate*& TheTemplate() {
  static StateControlTemplate* shared = nullptr;
  return shared;
}

// The bytes of a list's records up to and including the terminating one.
template <class Record>
std::vector<uint8_t> ListBytes(const Record* list) {
  // The walk relies on a closing record with id 0. Two records and their terminator give three
  // records of bytes; an empty list gives one.
  const Record* end = list;
  while (end->id != 0) ++end;
  const auto* first = reinterpret_cast<const uint8_t*>(list);
  return std::vector<uint8_t>(first, reinterpret_cast<const uint8_t*>(end + 1));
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
  // The base lists load on top of this table, so it must be assigned before them; assigned later,
  // it would wipe what they loaded.
  shared->handlers = NoHandlers();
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
  // The unique ids restart by themselves, since lastUniqueId goes with the object; this counter is
  // a separate static and needs its own reset.
  PropertyPassTagCounter() = 0;
}

bool StateControlTemplate::Exists() { return TheTemplate() != nullptr; }

uint16_t StateControlTemplate::NextUniqueId() {
  ++lastUniqueId;
  if (lastUniqueId == 0) lastUniqueId = 1;
  return lastUniqueId;
}

int32_t StateControlTemplate::LoadStateHandlers(const StateHandlerRecord* list) {
  zyn::LoadStateHandlers(handlers, list);
  MarkChanged(handlers);
  return 0;
}

int32_t StateControlTemplate::LoadOnSetHandlers(const OnSetHandlerRecord* list) {
  zyn::LoadOnSetHandlers(handlers, list);
  MarkChanged(handlers);
  return 0;
}

int32_t StateControlTemplate::LoadConditionHandlers(const ConditionHandlerRecord* list) {
  zyn::LoadConditionHandlers(handlers, list);
  MarkChanged(handlers);
  return 0;
}

template <class Record>
const StateControlHandlerTable* StateControlTemplate::With(const StateControlHandlerTable* base, const Record* list,
                                                           void (*load)(StateControlHandlerTable&, const Record*)) {
  if (list == nullptr) return base;
  std::vector<uint8_t> records = ListBytes(list);
  // The base is compared by address but the list by content, so equal lists stored at different
  // addresses share one table.
  for (const Derived& d : derived_) {
    if (d.base == base && d.records == records) return d.table.get();
  }
  auto table = std::make_unique<StateControlHandlerTable>(*base);
  load(*table, list);
  // The table sits behind a unique_ptr, so pointers handed out earlier stay valid when derived_
  // grows and moves its elements.
  derived_.push_back({base, std::move(records), std::move(table)});
  return derived_.back().table.get();
}

const StateControlHandlerTable* StateControlTemplate::WithStateHandlers(const StateControlHandlerTable* base,
                                                                        const StateHandlerRecord* list) {
  return With(base, list, &zyn::LoadStateHandlers);
}

const StateControlHandlerTable* StateControlTemplate::WithOnSetHandlers(const StateControlHandlerTable* base,
                                                                        const OnSetHandlerRecord* list) {
  return With(base, list, &zyn::LoadOnSetHandlers);
}

const StateControlHandlerTable* StateControlTemplate::WithConditionHandlers(const StateControlHandlerTable* base,
                                                                            const ConditionHandlerRecord* list) {
  return With(base, list, &zyn::LoadConditionHandlers);
}

// Each call makes a new copy, which no later With call finds. It is kept until the template is
// deleted, even if its user goes sooner.
StateControlHandlerTable* StateControlTemplate::PrivateCopy(const StateControlHandlerTable* base) {
  private_.push_back(std::make_unique<StateControlHandlerTable>(*base));
  return private_.back().get();
}

}  // namespace zyn
