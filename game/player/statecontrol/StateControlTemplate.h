#pragma once
// The shared entry template: the 709 entries with the base handler lists loaded, which every
// state control copies at set-up before its owner loads the controller's own lists. Built at
// the first state control's construction, freed with the last one (which also restarts the
// unique ids and the property-pass tags).
//
//   zyn::StateControlTemplate* shared = zyn::StateControlTemplate::Get();
//   ++shared->referenceCount;
//   uint16_t id = shared->NextUniqueId();

#include <cstdint>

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

  /// The base lists loaded into the template's entries (each returns 0).
  int32_t LoadStateHandlers(const StateHandlerRecord* list);
  int32_t LoadOnSetHandlers(const OnSetHandlerRecord* list);
  int32_t LoadConditionHandlers(const ConditionHandlerRecord* list);

  int32_t referenceCount = 0;
  uint16_t lastUniqueId = 0;
  StateControlEntry entries[kStateControlEntryCount];
};

/// The property-pass tag counter shared by all state controls.
uint16_t& PropertyPassTagCounter();

}  // namespace zyn
