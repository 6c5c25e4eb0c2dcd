/*
 * Binds the NPC's entry ids to functions in three constant tables: what runs as a state is
 * entered, resumed, left and updated, what runs when an entry is set, and what answers a
 * condition. Small constexpr builders write the record shapes that repeat, so the tables are
 * complete at compile time and need no set-up call or start-up order. The rows hold only ids,
 * group words and function addresses; the effects live in the handlers they name. The record of id
 * 0 closes each table, so a new row belongs above it.
 */
#include "game/npc/statecontrol/NpcHandlerLists.h"

#include "game/npc/body/NpcBodyHandlers.h"
#include "game/npc/body/NpcCoverEntry.h"
#include "game/npc/body/NpcItemHandlers.h"
#include "game/npc/locomotion/NpcFacingControl.h"
#include "game/npc/locomotion/NpcLocomotionEntries.h"
#include "game/npc/statecontrol/NpcConditions.h"
#include "game/npc/statecontrol/NpcServiceHandlers.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/npc/statecontrol/NpcStateHandlers.h"
#include "game/npc/threat/ThreatEmitter.h"
#include "game/player/conditions/TransitionActionConditions.h"
#include "game/player/melee/MotionTargetSetUp.h"
#include "game/player/melee/conditions/SharedConditions.h"
#include "game/player/statecontrol/BaseEntries.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

using zyn::ConditionHandlerRecord;
using zyn::OnSetHandlerRecord;
using zyn::StateHandlerRecord;

// Fills a state slot that an entry uses without an effect, as the exit of entry 3 does. A nullptr
// instead marks a slot the entry does not use.
constexpr zyn::StateHandler kNothing = &zyn::DoNothing;
constexpr zyn::OnSetHandler kStoreOnly = &zyn::DoNothing;
// Stands in the condition rows that have no function of their own, so their ids still lead to a
// handler.
constexpr zyn::ConditionHandler kDefault = &zyn::StateControl::DefaultCondition;

// A state entry whose handlers are not built yet: DoNothing in each slot it uses.
struct Slots {
  // The flags keep the order of the first four handler slots of StateHandlerRecord. The constants
  // below fill them by position, so reordering the flags would silently change what each constant
  // means.
  bool enter, resume, exit, update;
};
constexpr StateHandlerRecord Pending(int32_t id, Slots s) {
  // Pending(207, kEnterOnly) becomes id 207 with kNothing as its enter handler and null in the
  // other slots. Giving such an entry a real handler means replacing the call with a written-out
  // record, since this builder can only place kNothing.
  return {id,      s.enter ? kNothing : nullptr, s.resume ? kNothing : nullptr, s.exit ? kNothing : nullptr,
          s.update ? kNothing : nullptr, nullptr, nullptr};
}
// Entries 219, 225: resume stays null.
constexpr Slots kEnterExitUpdate{true, false, true, true};
// A facing entry: its Enter saves the facing mode (and for two of them sets the explosive
// facing), its Exit restores it, its Update turns the NPC.
constexpr StateHandlerRecord Facing(int32_t id, zyn::StateHandler enter, zyn::StateHandler update) {
  // Enter and exit work as a pair: RestoreFacing puts back what the enter handler saved, so a
  // function passed as `enter` has to save the facing mode even when it does more. The resume slot
  // is null, so this row does not save a second time on a resume. Entries 197 and 198 show why
  // both functions are parameters: they share the update Snap197 and differ only in which way
  // their enter handler faces the explosive.
  return {id, enter, nullptr, &npc_facing::RestoreFacing, update, nullptr, nullptr};
}
constexpr Slots kEnterOnly{true, false, false, false};
constexpr Slots kExitUpdate{false, false, true, true};
constexpr Slots kEnterExit{true, false, true, false};
constexpr Slots kEnterResumeExit{true, true, true, false};
constexpr Slots kEnterResumeUpdate{true, true, false, true};

// After the id come enter, resume, exit and update, then two slots that only the closing record
// fills. One function may serve two slots: SwapWeapon runs on exit and update, EmitThreat_Enter on
// enter and resume. Entry 641 needs both of its handlers, as enter lets the broadcast go again and
// update sends it. Rows 366 to 368 split one pair: 366 joins the time scale on enter and leaves it
// on exit, 367 only joins and 368 only leaves, so a state with 367 alone depends on a later leave.
constexpr StateHandlerRecord kNpcStates[] = {
    // Posture, facing and locomotion.
    {3, &npc_locomotion_handlers::RecordStartPosition, nullptr, kNothing, &npc_locomotion_handlers::UpdateSlopeVariables, nullptr, nullptr},
    Facing(189, &npc_facing::SaveFacingMode, &npc_facing::Snap189),
    Facing(190, &npc_facing::SaveFacingMode, &npc_facing::Turn190),
    Facing(191, &npc_facing::SaveFacingMode, &npc_facing::Snap191),
    Facing(192, &npc_facing::SaveFacingMode, &npc_facing::Snap192),
    Facing(193, &npc_facing::SaveFacingMode, &npc_facing::Turn193),
    Facing(194, &npc_facing::SaveFacingMode, &npc_facing::Snap194),
    Facing(195, &npc_facing::SaveFacingMode, &npc_facing::Turn195),
    Facing(196, &npc_facing::SaveFacingMode, &npc_facing::Turn196),
    Facing(197, &npc_facing::FaceAwayFromExplosive, &npc_facing::Snap197),
    Facing(198, &npc_facing::FaceTowardExplosive, &npc_facing::Snap197),
    Facing(199, &npc_facing::SaveFacingMode, &npc_facing::Snap199),
    {215, nullptr, nullptr, &npc_locomotion_handlers::ClearTurnAngle_Exit, nullptr, nullptr, nullptr},
    // Falls, flight and link traversal.
    {217, &npc_body_handlers::SetForwardJumpVariables, nullptr, nullptr, nullptr, nullptr, nullptr},
    {218, &npc_body_handlers::ClearActionSent, nullptr, &npc_body_handlers::ClearActionSent,
     &npc_body_handlers::PrepareForFalling, nullptr, nullptr},
    {224, nullptr, nullptr, &npc_body_handlers::StopFlightElevation, &npc_body_handlers::UpdateFlightElevation, nullptr,
     nullptr},
    {232, nullptr, nullptr, nullptr, &npc_body_handlers::UpdateProceduralNavHelper, nullptr, nullptr},
    {211, nullptr, nullptr, &npc_body_handlers::EndMarkupTraversal, nullptr, nullptr, nullptr},
    {212, nullptr, nullptr, &npc_body_handlers::EndLedgeJump, nullptr, nullptr, nullptr},
    {213, &npc_body_handlers::HandOverTraversal_Enter, nullptr, &npc_body_handlers::HandOverTraversal_Exit, nullptr,
     nullptr, nullptr},
    {214, nullptr, nullptr, &npc_body_handlers::NextNavHelperSegment, nullptr, nullptr, nullptr},
    // Cover entry: the animation synchronised with the cover point held.
    {220, &npc_cover_entry::BeginCoverEntry, nullptr, &npc_cover_entry::EndCoverEntry, &npc_cover_entry::UpdateCoverEntry,
     nullptr, nullptr},
    {221, &npc_cover_entry::ClearSyncWait, nullptr, nullptr, nullptr, nullptr, nullptr},
    // Weapons, items and animation-driven entries.
    {200, &npc_item_handlers::FireHeldItem_Enter, nullptr, nullptr, nullptr, nullptr, nullptr},
    {201, nullptr, nullptr, nullptr, &npc_item_handlers::EquipMainWeapon_Update, nullptr, nullptr},
    {202, nullptr, nullptr, nullptr, &npc_item_handlers::EquipSecondWeapon_Update, nullptr, nullptr},
    {203, nullptr, nullptr, &npc_item_handlers::SwapWeapon, &npc_item_handlers::SwapWeapon, nullptr, nullptr},
    {204, nullptr, nullptr, nullptr, &npc_handlers::DropWeaponBelowThreshold, nullptr, nullptr},
    {205, nullptr, nullptr, nullptr, &npc_handlers::DropSecondBelowThreshold, nullptr, nullptr},
    {206, nullptr, nullptr, nullptr, &npc_handlers::DropFlaggedItemsBelowThreshold, nullptr, nullptr},
    {216, &npc_item_handlers::FinisherDeath_Enter, nullptr, &npc_item_handlers::FinisherDeath_Exit,
     &npc_item_handlers::FinisherDeath_Update, nullptr, nullptr},
    {222, &npc_item_handlers::ShowLoadedAmmo_Enter, nullptr, nullptr, nullptr, nullptr, nullptr},
    {223, nullptr, nullptr, &npc_item_handlers::ForceProjectileTimeout_Exit, nullptr, nullptr, nullptr},
    {231, &npc_handlers::ThinkNow_Enter, nullptr, nullptr, nullptr, nullptr, nullptr},
    {npc_entries::kMaskNativeGoals, &npc_handlers::MaskNativeGoals, &npc_handlers::MaskNativeGoals,
     &npc_handlers::UnmaskNativeGoals, nullptr, nullptr, nullptr},
    // States that tell the NPCs around of them, and the side test.
    {npc_entries::kBroadcastOnEnter, &npc_handlers::OnStateEnter639, nullptr, nullptr, nullptr, nullptr, nullptr},
    {npc_entries::kBroadcastOnEnterSecond, &npc_handlers::OnStateEnter640, nullptr, nullptr, nullptr, nullptr, nullptr},
    {npc_entries::kBroadcastAfterTime, &npc_handlers::OnStateEnter641, nullptr, nullptr, &npc_handlers::OnStateUpdate641,
     nullptr, nullptr},
    {npc_entries::kSideTest, &npc_handlers::SideTest, nullptr, nullptr, &npc_handlers::SideTest, nullptr, nullptr},
    // The motion target a state's animation ends at (the player's melee-seize entry).
    {32, &zyn::Move_SetMotionTarget_Enter, nullptr, nullptr, nullptr, nullptr, nullptr},
    // Command tickets, attacks, goals, threats and the time-scale manager.
    {188, nullptr, nullptr, &npc_handlers::CommandTicket_Exit, nullptr, nullptr, nullptr},
    Pending(207, kEnterOnly), {209, nullptr, nullptr, nullptr, &npc_handlers::RequestAimEvade_Update, nullptr, nullptr},
    Pending(219, kEnterExitUpdate), Pending(225, kEnterExitUpdate), Pending(226, kEnterResumeExit),
    {227, nullptr, nullptr, &npc_handlers::TargetCooldown0_Exit, nullptr, nullptr, nullptr},
    {228, nullptr, nullptr, &npc_handlers::TargetCooldown1_Exit, nullptr, nullptr, nullptr},
    {229, nullptr, nullptr, &npc_handlers::TargetCooldown2_Exit, nullptr, nullptr, nullptr},
    {230, &npc_handlers::ReevaluateTarget_Enter, nullptr, nullptr, nullptr, nullptr, nullptr},
    {233, &npc_item_handlers::FireWeaponOnce_Enter, nullptr, nullptr, nullptr, nullptr, nullptr},
    {264, &npc_threat::EmitThreat_Enter, &npc_threat::EmitThreat_Enter, nullptr, &npc_threat::EmitThreat_Update,
     nullptr, nullptr},
    {366, &npc_handlers::JoinTimeScale_Enter, nullptr, &npc_handlers::LeaveTimeScale_Exit, nullptr, nullptr, nullptr},
    {367, &npc_handlers::JoinTimeScale_Enter, nullptr, nullptr, nullptr, nullptr, nullptr},
    {368, nullptr, nullptr, &npc_handlers::LeaveTimeScale_Exit, nullptr, nullptr, nullptr},
    {0, kNothing, kNothing, kNothing, kNothing, kNothing, kNothing}};

// For values that other code reads when it needs them, so setting one triggers no work. The
// item-release handlers, for example, fetch 296 and 297 from the state control at the moment they
// run.
constexpr OnSetHandlerRecord Stored(int32_t id) { return {id, kStoreOnly}; }

// Ids are unique within a table, not across the tables: 264 is a plain property here and the
// threat emitter among the states, and 265 is a property here and a landing test among the
// conditions. Check the matching table before reusing or removing a number. Some rows feed
// handlers elsewhere: conditions 489, 490 and 491 read properties 267, 268 and 269, entries 642
// and 643 switch the broadcasts of 639 and 640 on, and 649 receives the result of the side test.
constexpr OnSetHandlerRecord kNpcOnSets[] = {
    // Entries whose effects are not built yet.
    {260, &npc_locomotion_handlers::MoverState_OnSet}, {261, &npc_locomotion_handlers::GroundFollow_OnSet},
    {280, &npc_body_handlers::LaunchBallistic_OnSet}, Stored(287), Stored(279), Stored(292),
    {610, &npc_item_handlers::MainAmmoType_OnSet}, {611, &npc_item_handlers::SecondAmmoType_OnSet},
    // The NPC's own effects.
    {295, &npc_cover_entry::ClearAtCover_OnSet},
    {278, &npc_handlers::AbortCommands_OnSet}, {299, &npc_handlers::TurnRate_OnSet},
    {285, &npc_handlers::Entry285Bit_OnSet}, {286, &npc_handlers::Entry286Bit_OnSet},
    {300, &npc_handlers::StrafeSuppressed_OnSet}, {543, &npc_handlers::ProxyNear_OnSet},
    {318, &npc_handlers::HeadTracking_OnSet},
    {72, &npc_handlers::WatchedKey_OnSet}, {289, &npc_handlers::ModeWords_OnSet},
    {272, &npc_handlers::ArmDataInterval_OnSet}, {316, &npc_handlers::ThreatTuning0_OnSet},
    {317, &npc_handlers::ThreatTuning1_OnSet},
    // Entry 54: bit 0x20 of its NPC component's flag byte.
    {54, &zyn::player_properties::EntryByte},
    // Plain properties.
    Stored(546), Stored(273), Stored(270), Stored(271), Stored(277), Stored(275), Stored(276), Stored(259),
    Stored(268), Stored(267), Stored(269), Stored(274), Stored(262), Stored(263), Stored(264), Stored(265),
    Stored(266), Stored(282), Stored(288), Stored(123), Stored(284), Stored(281), Stored(290), Stored(664),
    Stored(291), Stored(293), Stored(95), Stored(294), Stored(613), Stored(296), Stored(297), Stored(298),
    Stored(301), Stored(302), Stored(303), Stored(692), Stored(304), Stored(305), Stored(306), Stored(307),
    // The broadcasts' and the side test's.
    Stored(642), Stored(643), Stored(644), Stored(645), Stored(646), Stored(647), Stored(649),
    {0, kStoreOnly}};

// Group words are carried, not read.
constexpr ConditionHandlerRecord kNpcConditions[] = {
    {npc_entries::kRequestedTransition, 5, &npc_conditions::RequestedTransitionIs},
    // The state control's own state.
    {52, 6, &zyn::base_entries::AnimationEnded}, {53, 6, kDefault}, {70, 6, kDefault},
    // Targets, locomotion, traversal and the NPC's flags.
    {25, 2, &npc_conditions::TargetDistanceAtLeast}, {474, 32, kDefault}, {475, 32, kDefault}, {476, 32, kDefault}, {477, 32, kDefault},
    {478, 32, kDefault}, {480, 32, &npc_body_handlers::MarkupTraversalActive}, {481, 32, &npc_body_handlers::LedgeJumpPending}, {482, 32, &npc_body_handlers::NearTraversalPoint},
    {483, 32, &npc_body_handlers::NavHelperSegmentDone},
    {484, 32, &npc_body_handlers::LedgeJumpAtEnd}, {486, 2, &npc_conditions::ModeBit4}, {487, 33, &npc_conditions::SetTwoValuedMode}, {488, 32, kDefault}, {489, 32, &npc_conditions::NpcPropertyCondition},
    {490, 32, &npc_conditions::NpcPropertyCondition}, {491, 32, &npc_conditions::NpcPropertyCondition},
    {372, 71, &npc_conditions::NpcPropertyCondition}, {375, 71, &npc_conditions::NpcPropertyCondition}, {492, 32, &npc_body_handlers::JumpLaunched},
    {493, 34, kDefault}, {494, 32, kDefault}, {265, 17, &npc_body_handlers::MarkupTraversalLanding}, {597, 2, kDefault}, {598, 2, kDefault},
    {599, 2, kDefault}, {600, 2, &npc_conditions::TargetWithinAngle},
    // The player's tables: the graph event, and the shared-set game flag, fall and elements.
    {609, 2, &zyn::Condition_SendGraphEvent},
    {639, 47, kDefault}, {398, 47, &npc_conditions::TargetUnreachable}, {652, 64, kDefault},
    {149, 16, &zyn::Condition_GameFlagBit1}, {170, 16, &zyn::Condition_FallingWithinAngle},
    {497, 45, &zyn::Condition_ElementActive}, {498, 2, &zyn::Condition_ElementValueAtMost},
    {0, 0, kDefault}};

// The order is states, on-sets, conditions. The condition list is not purely a list of questions:
// entry 487 writes the NPC's two-valued mode whenever it is evaluated and then answers true, so
// where a definition places it among other conditions can matter.
constexpr zyn::HandlerSetLists kNpcSet = {kNpcStates, kNpcOnSets, kNpcConditions};

}  // namespace

// Returns a reference to constant data with static lifetime, so a caller may keep it and must not
// free it. Every caller gets the same tables; a difference between two NPCs has to come from their
// state data or components, not from here.
const zyn::HandlerSetLists& NpcHandlerLists() { return kNpcSet; }
