#pragma once
// The grapple's on-set handlers (entries 361, 365, 366 and 699) and the Enter, Exit and
// Update handlers of the grapple and aim activities of player controllers 0 and 1: letting go
// of the rope, the grapple velocity's start and end, the reel, the rope drag, the swing start
// and the animation layers returned to speed 1.0. Each does nothing without her grapple where
// the grapple is named.
//
//   {135, &zyn::Grapple_SwingStart_Enter, nullptr, &zyn::Grapple_SwingStart_Exit, nullptr, ...}

namespace zyn {

class Instance;
class StateControl;
struct StateControlValue;

/// Entries 361 and 365: the grapple's state flag 0x1 / 0x100 follows a truth value.
void Grapple_StateFlag1(StateControl* ctx, const StateControlValue* value);
void Grapple_StateFlag100(StateControl* ctx, const StateControlValue* value);
/// Entry 366: a true value sets activity flag 0x20000 (never clears it).
void Grapple_SetActivityFlag20000(StateControl* ctx, const StateControlValue* value);
/// Entry 699: a true value levels her: pitch and roll to 0, the heading kept.
void Player_Level(StateControl* ctx, const StateControlValue* value);

/// Entry 127 Enter: an unreleased rope is let go ("evGrappleRelease", 5, to her); the grapple
/// hears "evGrappleOff".
void Grapple_Release_Enter(StateControl* ctx);
/// Entry 146 Enter: the activity time stamp is the play clock.
void Grapple_Velocity_Enter(StateControl* ctx);
/// Entry 146 Exit: as entry 127, with the grapple's slot stowed and deselected and the
/// grapple fields cleared.
void Grapple_Velocity_Exit(StateControl* ctx);
/// Entry 133: the reel runs for the tuning's frame count after the counter was cleared; Exit
/// stops it.
void Grapple_Reel_Update(StateControl* ctx);
void Grapple_StopReel_Exit(StateControl* ctx);
/// Entry 134: the rope drag on the user body; Exit clears flags 0x4000 and 0x8000.
void Grapple_RopeDrag_Update(StateControl* ctx);
void Grapple_RopeDrag_Exit(StateControl* ctx);
/// Entry 135: the swing start; Exit stops the reel and its companion.
void Grapple_SwingStart_Enter(StateControl* ctx);
void Grapple_SwingStart_Exit(StateControl* ctx);
/// Entry 139 Exit: the controller's layer at speed 1.0; entries 140-143 and 150: the first
/// layer at speed 1.0.
void Grapple_LayerSpeed_Exit(StateControl* ctx);
void Grapple_FirstLayerSpeed_Exit(StateControl* ctx);
/// Her first animation layer back at speed 1.0 (also the grapple's pull end).
void FirstLayerAtNormalSpeed(Instance& player);
/// Entry 145 Exit: the layer's first motion parameter is kept in the grapple fields.
void Grapple_KeepMotionParameter_Exit(StateControl* ctx);

/// Entry 128: the pull. Enter makes the rope's user body at her (the rope must be attached),
/// Exit removes it; she hears "evGrapplePull" and "evGrapplePullEnd".
void Grapple_Pull_Enter(StateControl* ctx);
void Grapple_Pull_Exit(StateControl* ctx);
/// Entry 129: the rappel. Enter clears her jump-target velocity and the grapple scratch and
/// makes the rappel body at her; Exit drops the first and third targets and the rope's bodies.
/// The grapple hears "evGrappleRappel" and "evGrappleRappelEnd".
void Grapple_Rappel_Enter(StateControl* ctx);
void Grapple_Rappel_Exit(StateControl* ctx);
/// Entry 130 Exit: the reel stops, the rope's second body goes, the first two targets and the
/// flag word clear.
void Grapple_EndRappel_Exit(StateControl* ctx);
/// Entry 147 Enter: the grapple hears "evGrappleTarget"; a grapple drawn hidden is shown.
void Grapple_Target_Enter(StateControl* ctx);
/// Entry 148 Exit: the grapple goes back onto her ("evObjectReattach") and its drawable is
/// shown, marked as hidden by the grapple.
void Grapple_Reattach_Exit(StateControl* ctx);
/// Hangs the grapple item back onto the player at the item's own attach segment
/// ("evObjectReattach", its record in the query scratch ring) and shows its drawable, marked as
/// hidden by the grapple, unless that mark is already set. Also her grapple's reattach alarm.
void ReattachGrappleItem(Instance& item, Instance* player);

}  // namespace zyn
