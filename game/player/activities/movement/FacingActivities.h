#pragma once
// The facing activities of controller 0: the head twist toward the stick (entry 23), the aim
// twist toward the stick or the reaction orientation with her spine controllers (entry 24),
// the reaction orientation toward her combat target (PreEnter of entry 159), the scripted
// look-at that may drive her camera (entry 340) and the instant turn of her body and camera
// toward the nearest enemy she can see (PreEnter of entry 168).

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class StateControl;

void HeadTwist_Enter(StateControl* ctx);
void HeadTwist_Update(StateControl* ctx);
void HeadTwist_Exit(StateControl* ctx);
void AimTwist_Enter(StateControl* ctx);
void AimTwist_Update(StateControl* ctx);
void AimTwist_Exit(StateControl* ctx);
void ReactionOrientation_PreEnter(StateControl* ctx);
void ScriptedLookAt_Enter(StateControl* ctx);
void ScriptedLookAt_Update(StateControl* ctx);
void ScriptedLookAt_Exit(StateControl* ctx);
void FaceNearestEnemy_PreEnter(StateControl* ctx);

/// The two words a look-at that keeps its values left for a state control of the owner (by
/// the owner's handle); false when it left none.
bool FindScriptedLookAtWords(InstanceHandle owner, const StateControl* ctx, uint32_t out[2]);
/// Forgets every kept look-at value (a new game; the tests).
void ClearScriptedLookAtWords();

}  // namespace zyn
