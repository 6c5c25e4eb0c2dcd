#pragma once
// The entries of a state control: one per entry id (0..708), each with the handlers compiled
// in for that id (shared by the controllers of one set) and the value a state set on it; the
// handler kinds; the records of the
// compiled-in handler lists (each list ends with a record whose id is 0, and that record is
// applied too, to entry 0).
//
//   constexpr zyn::OnSetHandlerRecord kList[] = {{4, SetLayerFlag}, {0, zyn::DoNothing}};
//   control->LoadOnSetHandlers(kList);
//   int32_t n = 0;
//   if (control->Entry(27).ReadInt(&n, control)) ...
//   if (control->Handlers(27).onSet != nullptr) ...

#include <cstdint>

#include "game/player/statecontrol/StateControlRecords.h"

namespace zyn {

class StateControl;

/// Entry ids 0..kEntryCount-1.
inline constexpr int32_t kStateControlEntryCount = 709;

/// A condition handler's memory for one check of one state control.
struct StateControlConditionCache {
  uint16_t uniqueId;  ///< the state control that filled it
  uint16_t stamp;     ///< its check stamp then
  uint32_t value;     ///< meaning chosen by the handler
  uint32_t spare;
};

using StateHandler = void (*)(StateControl* ctx);
using OnSetHandler = void (*)(StateControl* ctx, const StateControlValue* value);
using ConditionHandler = bool (*)(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);

/// The do-nothing handlers that fill the lists: an entry with them has a handler that does
/// nothing (which counts for the passes and, for on-set, as no reaction).
void DoNothing(StateControl* ctx);
void DoNothing(StateControl* ctx, const StateControlValue* value);

/// {entry id, Enter, Continue, Exit, Update, PreEnter, PreContinue}.
struct StateHandlerRecord {
  int32_t id;
  StateHandler enter;
  StateHandler resume;  ///< Continue
  StateHandler exit;
  StateHandler update;
  StateHandler preEnter;
  StateHandler preContinue;
};
struct OnSetHandlerRecord {
  int32_t id;
  OnSetHandler onSet;
};
/// The group numbers the source tables; nothing reads it.
struct ConditionHandlerRecord {
  int32_t id;
  uint32_t group;
  ConditionHandler condition;
};

/// The handlers compiled in for one entry id. One table of them serves every state control
/// of a controller set (the shared template, then the set's own lists on top).
struct StateControlHandlers {
  ConditionHandler condition;
  OnSetHandler onSet;
  StateHandler enter;
  StateHandler resume;       ///< Continue
  StateHandler preEnter;
  StateHandler preContinue;
  StateHandler exit;
  StateHandler update;
};

/// The handlers of every entry id.
struct StateControlHandlerTable {
  StateControlHandlers handlers[kStateControlEntryCount];
  /// Moved on at every change through a loader or OwnHandlers (compiled states compare it).
  uint32_t version = 0;
};

/// Counts the changes to every handler table and the switches of every state control to
/// another table. A walk over lists compiled from a table reads it before a handler's call and
/// after: one compare tells whether the call changed what the rest of the walk must use.
inline uint32_t& HandlerTableChanges() {
  static uint32_t changes = 0;
  return changes;
}

/// Records a change to `table`: its version moves on, and so does the count of changes.
inline void MarkChanged(StateControlHandlerTable& table) { table.version = ++HandlerTableChanges(); }

/// The table without handlers that a cleared state control uses.
const StateControlHandlerTable& NoHandlers();

/// What one state control keeps per entry: the value a state set on it and the condition
/// handler's cache. The handlers are in the controller set's shared table.
class StateControlEntry {
 public:
  /// Clears everything but the condition cache.
  void Clear();

  /// The current value converted; false (out unchanged) without a value, false with 0 written
  /// for a value of type 0.
  bool ReadInt(int32_t* out, const StateControl* ctx) const;
  bool ReadFloat(float* out, const StateControl* ctx) const;
  bool ReadBool(uint8_t* out, const StateControl* ctx) const;

  const StateControlValue* value;  ///< null: no value; points into object data, never owned
  StateControlConditionCache cache;
  uint16_t reserved;
  uint16_t tag;              ///< the property pass that last set the value
  uint8_t setByDefault;      ///< the default state set it in that pass
};

/// Writes a list's handlers into a handler table (the terminating record too).
void LoadStateHandlers(StateControlHandlerTable& table, const StateHandlerRecord* list);
void LoadOnSetHandlers(StateControlHandlerTable& table, const OnSetHandlerRecord* list);
void LoadConditionHandlers(StateControlHandlerTable& table, const ConditionHandlerRecord* list);

}  // namespace zyn
