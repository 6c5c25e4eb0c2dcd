#pragma once
// The cover activity (entry 179 of controller 0): while she is in cover it keeps her crouch
// and exploration cover flags, where the cover edges and the cover point lie relative to her
// ("coverpositionleft"/"right", "coverdistanceleft"/"right", "coverangle", "coverdistance",
// "coverheight"), the corner lean and its probe point, and in multiplayer the replicated
// flags. Enter resets the hand histories first; Enter, Continue and Update share one routine.

namespace zyn {

class Player;
class StateControl;

/// The lean side: entry 439 of her controller 3 (false: the cover markup's start, true: its
/// end); false without that controller.
bool CoverLeanSide(const Player& player);

void Cover_Enter(StateControl* ctx);
void Cover_Update(StateControl* ctx);
/// The Continue of entry 179: the shared routine, keeping the hand histories.
void Cover_Continue(StateControl* ctx);
void Cover_Exit(StateControl* ctx);
/// The multiplayer crouch permission: always false offline.
bool Cover_CanCrouchMP(StateControl* ctx);

}  // namespace zyn
