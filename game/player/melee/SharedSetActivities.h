#pragma once
// Activities of the shared handler set that many states name, each taking its parameters
// from property entries of the same state control: moving the character down onto the ground
// (entry 96, with entries 685-687), raising its proxy's contact priority for the state's
// length (248), relaying the state's events to the melee target (337, entries 639-642), and
// showing or hiding the held weapon's loaded ammunition (317, 318).
//
//   {96, &MoveToGround_Enter, nullptr, &MoveToGround_Exit, &MoveToGround_Update, nullptr, nullptr}

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;

/// The ground target under the owner: an element's height when entry 686 names one (it may lie
/// above), else the ground under it, true only when the owner stands higher.
bool FindGroundTarget(StateControl* ctx, Vector3* point);
/// "move to ground (do probe)": the owner is put on the target at once.
void MoveToGround(StateControl* ctx);
/// "move to ground (do probe at rate)": after entry 685's delay, down at entry 687's rate.
void MoveToGroundAtRate(StateControl* ctx);
/// The event in the entry's value (not 0) to the owner's melee target, with no data.
void RelayPropertyEvent(StateControl* ctx, int16_t entry);

// Entry 96: the ground probe by entry 685's mode.
void MoveToGround_Enter(StateControl* ctx);
void MoveToGround_Update(StateControl* ctx);
void MoveToGround_Exit(StateControl* ctx);
// Entry 248: the proxy's contact priority raised by 2 for the state, restored on exit.
void ContactPriority_Enter(StateControl* ctx);
void ContactPriority_Continue(StateControl* ctx);
void ContactPriority_Exit(StateControl* ctx);
// Entry 337: events to the melee target on entry, once after entry 642's time, and on exit.
void RelayEvents_Enter(StateControl* ctx);
void RelayEvents_Update(StateControl* ctx);
void RelayEvents_Exit(StateControl* ctx);
// Entries 317 and 318: the active weapon shows (hides) its loaded ammunition.
void ShowLoadedAmmo_Enter(StateControl* ctx);
void HideLoadedAmmo_Enter(StateControl* ctx);

}  // namespace zyn
