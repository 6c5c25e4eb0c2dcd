#pragma once
// The instance queries a modifiable (reactive) object answers from its state: whether it is
// one, its state id and index, its last condition, the position it reports, and whether it
// watches interaction or damage. The object-family query routines ask it first.
//
//   if (uintptr_t answer = zyn::ModifiableStateQuery(*crate, zyn::kQueryModifiableStateId)) ...

#include <cstdint>

namespace zyn {

class Instance;

/// The queries answered.
inline constexpr uint32_t kQueryInteractionMask = 2;
inline constexpr uint32_t kQueryFocusPosition = 11;       ///< a Vector3 in the query scratch buffer
inline constexpr uint32_t kQueryModifiableSnapshot = 23;  ///< {state index, state set}, two words
inline constexpr uint32_t kQueryHasModifiableState = 238;
inline constexpr uint32_t kQueryModifiableStateId = 241;
inline constexpr uint32_t kQueryLastConditionId = 242;
inline constexpr uint32_t kQueryStateFlagged = 246;
inline constexpr uint32_t kQueryWatchesDamage = 348;

/// Query 2's answer when the object can be interacted with.
inline constexpr uintptr_t kInteractableAnswer = 128;
/// The event mask query 348 asks about (accumulated damage).
inline constexpr uint32_t kWatchedDamageMask = 2048;

/// The answer of the instance's modifiable state to `query`; 0 without one or for a query it
/// does not answer.
uintptr_t ModifiableStateQuery(Instance& instance, uint32_t query);

/// True when the interactor's object data has flag 0x8 and its family state bit 0x1: its
/// interactions raise the flagged interaction event.
bool IsFlaggedInteractor(const Instance& interactor);

}  // namespace zyn
