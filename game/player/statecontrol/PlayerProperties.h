#pragma once
// The player's on-set handlers: what a state's property values do to the player before they
// are stored (her combat and camera flags, her instance variables for the interface, the
// state camera record). Each acts only on the value types it names; the player's handler
// lists bind them to their entries.
//
//   constexpr zyn::OnSetHandlerRecord kList[] = {{414, &zyn::player_properties::CombatCameraFlag}, ...};

#include <cstdint>

namespace zyn {

class StateControl;
struct StateControlValue;

namespace player_properties {

using Value = const StateControlValue*;

/// Entries 414-474: a combat flag bit, a camera or aim byte, the combat setting, or the
/// "cameraleftshoulder" variable, after skipping no value and resolving a linked one.
void CombatCameraFlag(StateControl* ctx, Value value);
/// Entry 16: combat bit 0x10000 follows a truth value.
void CombatReadyFlag(StateControl* ctx, Value value);
/// Entry 608: combat bit 0x8 := payload non-zero.
void CombatPayloadFlag(StateControl* ctx, Value value);
/// Entry 445: combat bit 0x8000 := payload non-zero (not for no value or a linked one).
void CombatHoldFlag(StateControl* ctx, Value value);
/// Entry 431: true takes the player out of her partner's hold once; false clears the mark.
void CombatPartnerRelease(StateControl* ctx, Value value);
/// Entry 497: the combat object's timed record ends the value's seconds from now.
void CombatTimedRecord(StateControl* ctx, Value value);
/// Entries 15 and 54: the player's byte of the entry := a truth value; on an NPC, entry 54's
/// truth value sets bit 0x20 of its NPC component's flag byte.
void EntryByte(StateControl* ctx, Value value);

/// Entry 636: the global player action kind := N, and bit N joins the action-kind mask (a bit
/// outside the mask is not set).
void ActionKind(StateControl* ctx, Value value);
/// Entries 401 and 402: the controller's time stamp of the entry := the game time when true.
void TimeStamp(StateControl* ctx, Value value);
/// Entries 377-379, 399, 488: instance variables of the player's interface.
void InterfaceVariable(StateControl* ctx, Value value);
/// Entry 391: a gameplay notification.
void GameplayNotification(StateControl* ctx, Value value);
/// Entry 381: the status-menu state.
void StatusMenuState(StateControl* ctx, Value value);
/// Entry 382: the HUD's weapon-select block of a player controlled here := a truth value.
void WeaponSelectBlock(StateControl* ctx, Value value);
/// Entry 388: the player's direction class := the payload of a type-59 value; enumerated 424
/// classes her remembered stick heading (front 23, back 24, left 21, right 22).
void DirectionClass(StateControl* ctx, Value value);

/// Entry 537: the gravity switch (truth, forced off 1301, probe gravity 1302).
void NoGravity(StateControl* ctx, Value value);
/// Entry 542: resets the player's physics with gravity only while entry 537 holds false or
/// 1302, then the touch-down of entry 572 when it holds true.
void ResetGravity(StateControl* ctx, Value value);
/// Entry 572: keeps the body velocity and stamps the touch-down after a lift-off.
void TouchDown(StateControl* ctx, Value value);
/// Entries 569 and 570: the forced gravity switch and force, only while entry 537 holds 1303.
void GravityForceSwitch(StateControl* ctx, Value value);
void GravityForce(StateControl* ctx, Value value);
/// Entry 541: the force table's active flag := the payload's low byte.
void ForceTableActive(StateControl* ctx, Value value);
/// Entries 251 and 250: the force table's first and second tuning float := a value not below 0.
void ForceTableTuning(StateControl* ctx, Value value);
/// Entry 568: the support tracker's stick flag := a truth value.
void SupportStick(StateControl* ctx, Value value);
/// Entry 252: the support-velocity scale := a value not below 0.
void SupportVelocityScale(StateControl* ctx, Value value);
/// Entry 565: the support-rate override := a number, -1.0 for any other type.
void SupportRateOverride(StateControl* ctx, Value value);
/// Entry 558: the fall-threshold override record := the payload of a type-31 value.
void FallThresholdOverride(StateControl* ctx, Value value);
/// Entries 590 and 594: a player byte := the payload's low byte.
void MotionByte(StateControl* ctx, Value value);
/// Entry 591: a player float := the value, or its tuning default for a truth value.
void MotionFloat(StateControl* ctx, Value value);
/// Entry 8: the air-control byte := a truth value, 1 for any other type.
void AirControl(StateControl* ctx, Value value);
/// Entries 345 and 347: the facing-reference mode (a number) and lock (a truth value).
void FacingReference(StateControl* ctx, Value value);
/// Entry 589: an integer v sets bit -v - 1 of the first or v - 1 of the second 64-bit mask (a
/// bit past 63 none); an enumerated value clears both.
void EntryMask(StateControl* ctx, Value value);

/// Entry 229, unless false: resets her facing goal, then faces her current heading.
void FacingGoalReset(StateControl* ctx, Value value);
/// Entry 330, unless false: her movement goal and facing goal both take her current heading.
void FacingAlignToHeading(StateControl* ctx, Value value);
/// Entry 339, true: levels her (pitch and roll to 0, her link suspended meanwhile) and faces
/// the heading kept.
void FacingLevel(StateControl* ctx, Value value);
/// Entry 319: the facing goal's mode word := the payload.
void FacingModeWord(StateControl* ctx, Value value);
/// Entry 320: a curve number of the goal's table (type 80), else a custom curve (not a null one).
void FacingTurnCurve(StateControl* ctx, Value value);
/// Entry 321, true: clears the facing goal's turn offset.
void FacingOffsetClear(StateControl* ctx, Value value);
/// Entry 324: the facing goal's turn delay, its delay flag cleared.
void FacingDelay(StateControl* ctx, Value value);
/// Entries 325 and 326 (degrees): the facing goal's first or second rate vector.
void FacingRates(StateControl* ctx, Value value);
/// Entry 331 (degrees): the facing goal's spin about the vertical, its spin flag set.
void FacingSpin(StateControl* ctx, Value value);
/// Entry 322 (degrees): the facing goal's turn speed, signed by entry 323's direction
/// (online, controller 1's positive float of the entry wins).
void FacingTurnSpeed(StateControl* ctx, Value value);
/// Entry 323: the turn speed's direction (0 the shorter way, 1 negative, 2 as it is, 3 away
/// from her last damage's source).
void FacingTurnDirection(StateControl* ctx, Value value);
/// Entry 215, true: remembers the stick's heading (wrapped into [-pi, pi]) and amount.
void RememberStick(StateControl* ctx, Value value);

/// Entry 214: locks (true) or releases (false) her movement goal's stick reference and gives
/// her device's stick actions 208-215 their angle (15 degrees, 0, or the value in degrees).
void StickReference(StateControl* ctx, Value value);
/// Entry 412, a float: the analog parameter of her device's axes 0 and 1.
void AnalogParameter(StateControl* ctx, Value value);
/// Entry 413 (not for a network-controlled player): true resets the input action types; a
/// type-3 value resets the one it names.
void ActionTypeStates(StateControl* ctx, Value value);
/// Entries 396 and 397: the game's time-scale factors B and A while at most one player plays
/// (a type-0 value, or both factors 1.0, lets the time scale go).
void TimeScale(StateControl* ctx, Value value);

/// Entries 599 and 600: a slot key selected on request (600 only when it is not the selected
/// one), or (599, type 40) an item type other than the selected slot's equipped on request.
void SelectItem(StateControl* ctx, Value value);
/// Entry 603: equips the slot of the key.
void EquipSlotProperty(StateControl* ctx, Value value);
/// Entry 605: the inventory's item of type 8 stowed or equipped by the mode.
void ItemType8Mode(StateControl* ctx, Value value);
/// Entry 606: the payload goes to the inventory's item of type 15.
void PassToItemType15(StateControl* ctx, Value value);
/// Entry 609, true: activates the selected slot.
void ActivateSelectedSlot(StateControl* ctx, Value value);
/// Entry 141, false: her candidate becomes a ground attach at her heading.
void GroundAttach(StateControl* ctx, Value value);

/// Entry 593: her cloth's configuration (an integer, or by name: none, the table's first or
/// second, in crouch cover its third), requested for her frame to apply.
void ClothConfiguration(StateControl* ctx, Value value);

/// Entry 11: the controller's transition-hold flag and held-last-update word (nothing while
/// the controller is set up from the control it hangs under).
void TransitionHold(StateControl* ctx, Value value);
/// Entry 87: the limb side (301 sets 1, 302 sets 2, 305 swaps them, anything else 0).
void LimbSide(StateControl* ctx, Value value);
/// Entries 6 and 7: mirror the first animation layer by the limb side (7 the reverse of 6).
void MirrorByLimbSide(StateControl* ctx, Value value);
/// Entry 17: restarts the default animation on the controller's layer with blend 1/N (an
/// integer N above 0; 0.0 otherwise).
void DefaultAnimation(StateControl* ctx, Value value);
/// Entry 61: moves the controller's layer weight toward min(value, 1.0) (not a truth value, not
/// below 0) at the layer's rate, else a tenth of the way per step.
void LayerWeight(StateControl* ctx, Value value);
/// Entry 71: the request-gate byte.
void RequestGate(StateControl* ctx, Value value);
/// Entry 72: the controller's animation-graph request while entry 71 holds true.
void GraphRequest(StateControl* ctx, Value value);
/// Entry 104: the controller's movement tuning block from the 64 bytes the payload points to.
void MovementTuning(StateControl* ctx, Value value);
/// Entries 96-98: restore, engage or release the player's limb locks (an index past her locks
/// and a null list do nothing), then re-cache locks 42, 43, 59 and 60.
void LimbLocks(StateControl* ctx, Value value);
/// Entries 85-91: select an engaged hand lock's target (85, 86), disengage the cached hand or
/// foot locks (88-90), release the foot locks and clear their targets (91).
void ReleaseLimbLocks(StateControl* ctx, Value value);
/// Entries 156, 157, 158, 162: the tuning of the candidate, second, third or fourth target
/// record (the first two keep theirs for a null payload).
void TargetTuning(StateControl* ctx, Value value);
/// Entries 220 and 224, an integer kind above 0: the candidate's or the second record's markup
/// kind and its tuning (kind 19 also the candidate's jump kind and jump record).
void TargetMarkupKind(StateControl* ctx, Value value);
/// Entry 427: a float not below 0 becomes the player's markup speed limit; truth true takes
/// the limit of her target markup (its override record's, else her flat or zipline tuning).
void MarkupSpeedLimit(StateControl* ctx, Value value);
/// Entries 222 and 225, enumerated: the candidate's or the second record's attach heading from
/// the player's heading, her movement heading or her support's heading, wrapped into [0, 2 pi).
void TargetAttachHeading(StateControl* ctx, Value value);
/// Entries 700 and 226: the candidate's or the second record's attach offset for an attach case.
void TargetAttachOffset(StateControl* ctx, Value value);
/// Entries 120 and 121 on a candidate whose markup's owner is there: true refreshes the
/// targeting (120) or makes the candidate, when active, her current target (121); 121 with 630
/// makes the fourth record, at parameter 0.5, the candidate.
void CandidateTarget(StateControl* ctx, Value value);
/// Entries 136 and 169: the moving-platform attach flag (169 also the attach-mode word).
void MovingPlatformAttach(StateControl* ctx, Value value);
/// Entry 244: true readies the ledge set-up (the ledge bytes cleared, byte 0 from entry 213
/// reading 1); false clears the support tracker's second flag and sets set-up byte 2.
void LedgeSetUp(StateControl* ctx, Value value);
/// Entries 248 and 384: the carry byte, and bit 0x10 of the player's flag word.
void CarryAndFlag(StateControl* ctx, Value value);

/// Entries 504-533: a field of the state camera record of the player's instance and this
/// controller (every set also stamps the controller's id and whether it hangs under another).
void CameraRecordProperty(StateControl* ctx, Value value);

/// The global player action kind and the action-kind mask (the player's per-frame step
/// restarts the mask as the bit of the current kind).
struct PlayerActionKinds {
  static constexpr uint32_t kMaskBits = 32;
  int32_t kind = 0;
  uint32_t mask = 0;
  /// The bit of a kind inside the mask; 0 for one outside.
  static uint32_t BitOf(int32_t kind) {
    return kind >= 0 && static_cast<uint32_t>(kind) < kMaskBits ? 1u << static_cast<uint32_t>(kind) : 0u;
  }
  /// The frame's restart: the mask holds the current kind's bit alone.
  void Restart() { mask = BitOf(kind); }
};
PlayerActionKinds& GetPlayerActionKinds();

}  // namespace player_properties
}  // namespace zyn
