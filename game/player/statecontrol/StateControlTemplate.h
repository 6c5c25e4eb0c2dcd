#pragma once
// The shared entry template: the 709 entries and the handler table with the base lists
// loaded, which every state control takes at set-up before its owner loads the controller's
// own lists. Built at the first state control's construction, freed with the last one (which
// also restarts the unique ids and the property-pass tags). It also keeps the handler tables
// of the controller sets: a table with a list loaded on top of another is made once and shared
// by every state control that loads the same lists in the same order.
//
//   zyn::StateControlTemplate* shared = zyn::StateControlTemplate::Get();
//   ++shared->referenceCount;
//   uint16_t id = shared->NextUniqueId();
//   const zyn::StateControlHandlerTable* own = shared->WithConditionHandlers(&shared->handlers, list);

#include <cstdint>
#include <memory>
#include <vector>

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

class StateControlTemplate {
 public:
  /// The template, built (from the base lists) on first use.
  static StateControlTemplate* Get();
  /// Drops one reference; the last frees the template and resets the pass tag counter.
  static void Release();
  /// True while a template exists (tests).
  static bool Exists();

  /// The next unique id: previous + 1, 65535 wraps to 1, never 0.
  uint16_t NextUniqueId();

  /// The base lists loaded into the template's own table (each returns 0).
  int32_t LoadStateHandlers(const StateHandlerRecord* list);
  int32_t LoadOnSetHandlers(const OnSetHandlerRecord* list);
  int32_t LoadConditionHandlers(const ConditionHandlerRecord* list);

  /// The table `base` with a list loaded on top; the same base and list contents give the same
  /// shared table (a null list gives `base`). Tables live as long as the template.
  const StateControlHandlerTable* WithStateHandlers(const StateControlHandlerTable* base,
                                                    const StateHandlerRecord* list);
  const StateControlHandlerTable* WithOnSetHandlers(const StateControlHandlerTable* base,
                                                    const OnSetHandlerRecord* list);
  const StateControlHandlerTable* WithConditionHandlers(const StateControlHandlerTable* base,
                                                        const ConditionHandlerRecord* list);
  /// A copy of `base` that one state control owns and may change.
  StateControlHandlerTable* PrivateCopy(const StateControlHandlerTable* base);

  int32_t referenceCount = 0;
  uint16_t lastUniqueId = 0;
  StateControlHandlerTable handlers;
  StateControlEntry entries[kStateControlEntryCount];

 private:
  /// A shared table: `base` with the list whose records (terminator included) are `records`.
  struct Derived {
    const StateControlHandlerTable* base;
    std::vector<uint8_t> records;
    std::unique_ptr<StateControlHandlerTable> table;
  };
  template <class Record>
  const StateControlHandlerTable* With(const StateControlHandlerTable* base, const Record* list,
                                       void (*load)(StateControlHandlerTable&, const Record*));

  std::vector<Derived> derived_;
  std::vector<std::unique_ptr<StateControlHandlerTable>> private_;
};

/// The property-pass tag counter shared by all state controls.
uint16_t& PropertyPassTagCounter();

}  // namespace zyn
