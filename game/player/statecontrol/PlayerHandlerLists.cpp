#include "game/player/statecontrol/PlayerHandlerLists.h"

#include <algorithm>

#include "game/player/activities/AnimChannelActivities.h"
#include "game/player/activities/AnimParameterActivities.h"
#include "game/player/activities/AttachmentEffects.h"
#include "game/player/activities/markup/AttachModeDispatch.h"
#include "game/player/activities/weapon/CameraRecoil.h"
#include "game/player/activities/weapon/CombatCameraMode.h"
#include "game/player/activities/fades/CinematicFade.h"
#include "game/player/activities/weapon/CombatTimers.h"
#include "game/player/activities/movement/DamagingWater.h"
#include "game/player/activities/markup/Cover.h"
#include "game/player/activities/fades/DeathFade.h"
#include "game/player/activities/movement/DodgeJump.h"
#include "game/player/activities/markup/EdgeActivities.h"
#include "game/player/activities/markup/EdgeMode.h"
#include "game/player/activities/GroundWallProbes.h"
#include "game/player/activities/MeshPartMasks.h"
#include "game/player/activities/movement/FacingActivities.h"
#include "game/player/activities/movement/FallDamage.h"
#include "game/player/activities/HudPrompts.h"
#include "game/player/activities/movement/IncapacitatedTilt.h"
#include "game/player/activities/InputFrameActivities.h"
#include "game/player/activities/markup/LedgeGrabTiming.h"
#include "game/player/activities/markup/LedgeGrabTracking.h"
#include "game/player/activities/markup/LevelAndDrop.h"
#include "game/player/activities/markup/MarkupContactActivities.h"
#include "game/player/activities/markup/MarkupSlide.h"
#include "game/player/activities/movement/MomentumDamping.h"
#include "game/player/activities/MpActivities.h"
#include "game/player/activities/weapon/MpExecution.h"
#include "game/player/activities/OtherActivities.h"
#include "game/player/activities/PhysicsActivities.h"
#include "game/player/activities/movement/PlayerFall.h"
#include "game/player/activities/markup/PredictedMarkupJump.h"
#include "game/player/activities/markup/PushPull.h"
#include "game/player/activities/movement/QuickTurn.h"
#include "game/player/activities/fades/RespawnFade.h"
#include "game/player/activities/movement/SpeedAdjustActivities.h"
#include "game/player/activities/markup/RopeRelease.h"
#include "game/player/activities/weapon/SeizeSync.h"
#include "game/player/activities/movement/SlopeAngles.h"
#include "game/player/activities/weapon/ThreatenNpc.h"
#include "game/player/activities/movement/TurningActivities.h"
#include "game/player/activities/markup/WallCrawl.h"
#include "game/player/activities/markup/WallTouch.h"
#include "game/player/activities/weapon/WeaponActivities.h"
#include "game/player/activities/weapon/WeaponClip.h"
#include "game/player/climb/LadderHandlers.h"
#include "game/player/climb/WallCrawlSurface.h"
#include "game/player/conditions/ButtonConditions.h"
#include "game/player/conditions/CombatConditions.h"
#include "game/player/conditions/LimbConditions.h"
#include "game/player/conditions/MarkupConditions.h"
#include "game/player/conditions/MultiplayerConditions.h"
#include "game/player/conditions/ProbeConditions.h"
#include "game/player/conditions/StatusConditions.h"
#include "game/player/conditions/StickConditions.h"
#include "game/player/conditions/TimingConditions.h"
#include "game/player/conditions/TransitionActionConditions.h"
#include "game/player/grapple/GrappleActivities.h"
#include "game/player/grapple/GrappleConditions.h"
#include "game/player/grapple/GrapplePointHook.h"
#include "game/player/grapple/GrappleSwing.h"
#include "game/player/grapple/GrappleWallConditions.h"
#include "game/player/grapple/RopeBlends.h"
#include "game/player/grapple/RopePull.h"
#include "game/player/grapple/RopeHandlers.h"
#include "game/player/grapple/RopeSwingActivities.h"
#include "game/player/grapple/GrappleWallMoves.h"
#include "game/player/handlers/attach/AttachPointTarget.h"
#include "game/player/handlers/markup/ClimbOutProbes.h"
#include "game/player/handlers/attach/BalanceBeam.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/CoverStepBack.h"
#include "game/player/handlers/locomotion/FlightAndModeActivities.h"
#include "game/player/handlers/ForcedInteraction.h"
#include "game/player/handlers/locomotion/SprintStamina.h"
#include "game/player/traversal/air/AirSteering.h"
#include "game/player/traversal/search/ProcessRetarget.h"
#include "game/player/handlers/CarriedObjects.h"
#include "game/player/handlers/markup/HangOffsets.h"
#include "game/player/handlers/HeldItemAim.h"
#include "game/player/handlers/attach/AttachStart.h"
#include "game/player/handlers/markup/CandidateStamps.h"
#include "game/player/handlers/attach/AttachStickFrame.h"
#include "game/player/handlers/MeleeTargetFacing.h"
#include "game/player/handlers/locomotion/VehicleRideBlend.h"
#include "game/player/handlers/InteractExit.h"
#include "game/player/handlers/locomotion/JumpActivity.h"
#include "game/player/handlers/LayerBlend.h"
#include "game/player/handlers/markup/LedgeFacing.h"
#include "game/player/handlers/markup/LedgeSegments.h"
#include "game/player/handlers/markup/MarkupContactClassify.h"
#include "game/player/handlers/graph/OtherPlayerConditions.h"
#include "game/player/handlers/PlayerHelpers.h"
#include "game/player/handlers/attach/RopeRenderer.h"
#include "game/player/handlers/locomotion/Swimming.h"
#include "game/player/handlers/TargetBlend.h"
#include "game/player/handlers/graph/BlockingPushConditions.h"
#include "game/player/handlers/graph/HeadingConditions.h"
#include "game/player/handlers/graph/SlopeConditions.h"
#include "game/player/handlers/graph/TargetSenseConditions.h"
#include "game/player/handlers/graph/WaterConditions.h"
#include "game/player/handlers/graph/WeaponInventoryConditions.h"
#include "game/player/handlers/markup/TraversalForces.h"
#include "game/player/handlers/locomotion/VehicleRiding.h"
#include "game/player/melee/InventoryActivities.h"
#include "game/player/melee/conditions/MeleeConditions.h"
#include "game/player/melee/conditions/MeleeVariableConditions.h"
#include "game/player/melee/MotionTargetSetUp.h"
#include "game/player/melee/conditions/SharedConditions.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/search/AdvertiseRun.h"
#include "game/player/traversal/InteractionSync.h"
#include "game/player/traversal/targets/LadderRungAlignAnimTarget.h"
#include "game/player/traversal/targets/WallCrawlAttach.h"
#include "game/player/traversal/targets/WallCrawlAhead.h"
#include "game/player/traversal/targets/WallCrawlContacts.h"

namespace zyn {

namespace player_handler_lists {

constexpr StateHandler kNothing = &DoNothing;
constexpr OnSetHandler kStoreOnly = &DoNothing;
constexpr ConditionHandler kDefault = &StateControl::DefaultCondition;

// Activity records by the roles they bind (the others are null).
constexpr StateHandlerRecord Running(int32_t id, StateHandler enter, StateHandler resume, StateHandler exit,
                                     StateHandler update) {
  return {id, enter, resume, exit, update, nullptr, nullptr};
}
constexpr StateHandlerRecord UpdateOnly(int32_t id, StateHandler update) {
  return {id, nullptr, nullptr, nullptr, update, nullptr, nullptr};
}
constexpr StateHandlerRecord EnterOnly(int32_t id, StateHandler enter) {
  return {id, enter, nullptr, nullptr, nullptr, nullptr, nullptr};
}
constexpr ConditionHandlerRecord Condition(int32_t id, ConditionHandler handler) { return {id, 0, handler}; }

using namespace player_properties;

// End records: controller 0 ends with DoNothing in all six activity roles, 1-3 in the first
// four with no pre-enter or pre-continue handler.
constexpr StateHandlerRecord kEndStates = {0, kNothing, kNothing, kNothing, kNothing, kNothing, kNothing};
constexpr StateHandlerRecord kEndStatesShort = Running(0, kNothing, kNothing, kNothing, kNothing);
constexpr OnSetHandlerRecord kEndOnSets = {0, kStoreOnly};
constexpr ConditionHandlerRecord kEndConditions = Condition(0, kDefault);

// --- Controller 0 --------------------------------------------------------------------------
constexpr StateHandlerRecord kController0States[] = {
    // Speed adjustment: ground, swim, wade, slope, wall crawl, assisted and combat movement.
    Running(70, nullptr, &Move_AdjustGroundSpeed_Update, &Move_AdjustGroundSpeed_Exit, &Move_AdjustGroundSpeed_Update),
    UpdateOnly(71, &Move_AdjustSwimSpeed_Update),
    UpdateOnly(72, &Move_AdjustWadeSpeed_Update),
    UpdateOnly(76, &Move_AnimDrivenStep_Update),
    Running(77, &Move_AdjustSlopeSpeed_Enter, nullptr, &Move_AdjustSlopeSpeed_Exit, &Move_AdjustSlopeSpeed_Update),
    Running(79, nullptr, nullptr, &MoveAdjust_AdjustWallCrawlSpeed_Exit, &MoveAdjust_AdjustWallCrawlSpeed_Update),
    Running(80, nullptr, nullptr, &Move_AdjustGroundSpeed_Exit, &Move_AdjustAssistedSpeed_Update),
    Running(82, nullptr, &Move_AdjustCombatSpeed_Update, &Adjust_EvadeSpeed_Exit, &Move_AdjustCombatSpeed_Update),
    EnterOnly(92, &Move_Entry92_Enter),
    Running(94, &Move_Entry94_Update, nullptr, nullptr, &Move_Entry94_Update),
    Running(95, &Move_Entry95_Update, nullptr, nullptr, &Move_Entry95_Update),
    // Edge deflection and the contact summary.
    Running(83, &MoveEdgeMode_Enter, nullptr, &MoveEdgeMode_Exit, &MoveEdgeDeflect_Update),
    UpdateOnly(100, &EdgeContacts_Update),
    // Turning, the attached-markup facings and the quick turn.
    Running(107, &Turn_Relative_Enter, nullptr, nullptr, &Turn_Relative_Update),
    Running(108, &Turn_DesiredDir_Enter, &Turn_DesiredDir_Continue, nullptr, &Turn_DesiredDir_Update),
    Running(109, &Turn_DesiredDirOrNone_Enter, &Turn_DesiredDirOrNone_Continue, nullptr, &Turn_DesiredDirOrNone_Update),
    Running(110, &Turn_MoveDir_Enter, nullptr, nullptr, &Turn_MoveDir_Update),
    Running(111, &Turn_JumpDir_Enter, nullptr, &Turn_JumpDir_Exit, &Turn_JumpDir_Update),
    Running(112, &Turn_TargetDir_Enter, nullptr, &Turn_TargetDir_Exit, &Turn_TargetDir_Update),
    Running(113, &Turn_MeleeTargetDir_Enter, nullptr, &Turn_TargetDir_Exit, &Turn_MeleeTargetDir_Update),
    Running(114, &Turn_CameraDir_Enter, nullptr, nullptr, &Turn_CameraDir_Update),
    Running(115, &Turn_TargetMarkup_Enter, nullptr, nullptr, &Turn_TargetMarkup_Update),
    Running(116, &AttachedMarkup_Normal_Enter, nullptr, nullptr, &AttachedMarkup_Normal_Update),
    Running(117, &AttachedMarkup_Ortho_Enter, &AttachedMarkup_Ortho_Enter, nullptr, &AttachedMarkup_Ortho_Update),
    Running(118, &AttachedMarkup_Parallel_Enter, nullptr, nullptr, &AttachedMarkup_Parallel_Update),
    Running(119, &Turn_Downhill_Enter, nullptr, nullptr, &Turn_Downhill_Update),
    Running(120, &Turn_FaceWall_Enter, nullptr, nullptr, &Turn_FaceWall_Update),
    Running(121, &Turn_TargetDirIfTarget_Enter, nullptr, &Turn_TargetDirIfTarget_Exit, &Turn_TargetDirIfTarget_Update),
    EnterOnly(122, &Turn_180_Enter),
    Running(123, &Turn_ByMode_Enter, &Turn_ByMode_Continue, &Turn_ByMode_Exit, &Turn_ByMode_Update),
    Running(172, &QuickTurn_Enter, nullptr, &QuickTurn_Exit, &QuickTurn_Update),
    // HUD prompts: the finisher icon, the ledge and interact prompts, the rope prompt, the layer flag.
    Running(182, nullptr, nullptr, &FinisherIcon_Exit, &FinisherIcon_Update),
    // Ledge-grab link tracking (347 with the prompts after it), the link copy and replication.
    {62, &LedgeGrab_Enter, &LedgeGrab_Continue, &LedgeGrab_Exit, &LedgeGrab_Update, &LedgeGrab_PreEnter,
     &LedgeGrab_PreEnter},
    {347, &LedgeGrabPrompts_Enter, &LedgeGrab_Continue, &LedgeGrabPrompts_Exit, &LedgeGrabPrompts_Update,
     &LedgeGrab_PreEnter, &LedgeGrab_PreEnter},
    Running(64, nullptr, nullptr, &ProjectAlongLink_Exit, &ProjectAlongLink_Update),
    {88, nullptr, nullptr, nullptr, nullptr, &CopyGrabLink_PreEnter, nullptr},
    {355, nullptr, nullptr, nullptr, nullptr, &ReplicateGrabLink_PreEnter, &ReplicateGrabLink_PreEnter},
    Running(353, nullptr, nullptr, &RopePrompt_Exit, &RopePrompt_Update),
    Running(354, &HudLayerFlag_On, &HudLayerFlag_On, &HudLayerFlag_Off, nullptr),
    // Physics: jumps, falls, hits and water height.
    Running(44, &JumpToTarget_Enter44, &JumpToTarget_Enter44, &JumpToTarget_Exit, nullptr),
    Running(45, &JumpToTarget_Enter45, &JumpToTarget_Enter45, &JumpToTarget_Exit, nullptr),
    UpdateOnly(245, &Water_HoldDepth_Update),
    UpdateOnly(246, &Water_SinkToDepth_Update),
    EnterOnly(250, &Physics_LandingPush_Enter),
    EnterOnly(93, &Anim_ExtendTravel_Enter),
    Running(251, &Physics_FallVelocity_Enter, &Physics_FallVelocity_Enter, &Physics_SetFallVelocity_Exit, nullptr),
    {252, nullptr, nullptr, nullptr, nullptr, &Physics_ApplyCollideForce_PreEnter, nullptr},
    EnterOnly(255, &Physics_ApplyJumpVelocity_Enter),
    // The jump to the predicted markup and the in-air attach.
    EnterOnly(348, &JumpToPredictedMarkup_Enter),
    {161, nullptr, nullptr, nullptr, nullptr, &AirAttach_PreEnter, nullptr},
    Running(249, &FallDamage_Enter, nullptr, &FallDamage_Exit, &FallDamage_Update),
    // The jump's flight: the wall slide and the moving-target velocity.
    Running(84, &Jump_Begin, &Jump_Begin, &Jump_End, &Jump_Update),
    // The in-air retarget.
    Running(85, &Retarget_Begin, nullptr, nullptr, &Retarget_Update),
    // The small ones: the state timer, the exit stamp and the empty entries.
    Running(105, &StateTimer_Enter, nullptr, nullptr, &StateTimer_Update),
    EnterOnly(106, &StateTimer_Reset),
    Running(349, nullptr, nullptr, &ExitStamp_Exit, nullptr),
    EnterOnly(184, &AuxStamp_Enter),
    Running(329, &Visibility_Enter, nullptr, &Visibility_Exit, nullptr),
    Running(171, &AnimChannels_Play, nullptr, &AnimChannels_Stop, nullptr),
    Running(175, &AnimChannels_Hold, &AnimChannels_Hold, &AnimChannels_HoldExit, nullptr),
    Running(334, &StateEvent_Enter, nullptr, &StateEvent_Exit, &StateEvent_Update),
    Running(153, &UnderwaterSound_Enter, nullptr, &UnderwaterSound_Exit, nullptr),
    {69, nullptr, nullptr, &AttachHold_Exit, nullptr, &AttachHold_PreEnter, nullptr},
    {46, nullptr, nullptr, &AttachmentEffects_Exit, nullptr, &AttachmentEffects_PreEnter, nullptr},
    UpdateOnly(22, &CombatValue_Update),
    // Her combat timers: armed on leaving, on the first frame, or once after a delay.
    Running(166, nullptr, nullptr, &CombatTimer_Arm_Exit, nullptr),
    Running(167, nullptr, &CombatTimer_ArmOnFirstFrame, nullptr, &CombatTimer_ArmOnFirstFrame),
    Running(169, &CombatTimer_ArmOnce_Reset, &CombatTimer_ArmOnce_Reset, nullptr, &CombatTimer_ArmOnce_Update),
    EnterOnly(170, &CombatTimer_StartChannel_Enter),
    // The ground probe along her ground normal and the wall probe from her probe bone.
    Running(253, &GroundProbe_Update, nullptr, &GroundProbe_Exit, &GroundProbe_Update),
    Running(338, nullptr, nullptr, &WallProbe_Exit, &WallProbe_Update),
    // The mesh parts a state shows and hides.
    Running(326, &MeshParts_Enter326, nullptr, &MeshParts_Exit, nullptr),
    Running(327, &MeshParts_Show327, nullptr, &MeshParts_Exit, &MeshParts_Show327),
    Running(332, nullptr, nullptr, &LevelAndDrop_Exit, nullptr),
    EnterOnly(341, kNothing),
    EnterOnly(342, kNothing),
    UpdateOnly(351, &MarkupSlide_Update),
    Running(352, &CandidateCopy_Keep, &CandidateCopy_Keep, &CandidateCopy_Clear, nullptr),
    Running(66, &ReactionValue_Copy, &ReactionValue_Copy, nullptr, nullptr),
    // The attach preparation and the proxy's ground tilt.
    {25, nullptr, nullptr, &MarkupContact_StoreAttachPoint_Exit, nullptr, &AttachMode_PreEnter, &AttachMode_PreEnter},
    Running(26, nullptr, nullptr, &AttachMode_Exit26, nullptr),
    UpdateOnly(247, &ProxyAlign_Update),
    // The dodge jump and the jump take-off.
    {157, nullptr, nullptr, &DodgeJump_Exit, &DodgeJump_Update, &PlayerJump::PrepareLaunch, &DodgeJump_PreContinue},
    Running(73, &JumpTakeOff_Enter, nullptr, &JumpTakeOff_Exit, &JumpTakeOff_Update),
    // Momentum damping and friction.
    {254, nullptr, nullptr, nullptr, nullptr, &Physics_KeepMomentum_PreEnter, nullptr},
    EnterOnly(256, &Physics_DampenStart_Enter),
    Running(257, &Physics_DampenMomentum_Enter, nullptr, &Physics_DampenMomentum_Exit, &Physics_DampenMomentum_Update),
    UpdateOnly(258, &Physics_HorizontalFriction_Update),
    // Ledge movement and traversal forces: the beam slide, ledge speed, air steering's ends,
    // the balance mirror and the ledge hand locks.
    Running(43, nullptr, nullptr, &BalanceBeam_ForcedDownwardMovement_Exit, &BalanceBeam_ForcedDownwardMovement_Update),
    Running(81, nullptr, nullptr, &AdjustLedgeSpeed_Exit, &AdjustLedgeSpeed_Update),
    Running(101, &AirSteering_Enter, nullptr, &AirSteering_Exit, &AirSteering_Update),
    Running(40, &Balance_Sway_Enter, &Balance_Sway_Continue, &Balance_Sway_Exit, &Balance_Sway_Update),
    {41, &Balance_Lean, &Balance_Lean, nullptr, nullptr, &Balance_Lean, &Balance_Lean},
    UpdateOnly(42, &Balance_Track_Update),
    UpdateOnly(65, &Ledge_ReleaseHandLocks_Update),
    // The wall-crawl exits, the frame clock's exit and the fall apex.
    Running(67, nullptr, nullptr, &WallCrawl_Exit, &WallCrawl_StickToSurface),
    Running(68, &WallCrawl_Attach, &WallCrawl_InstallStep, &WallCrawl_Detach, nullptr),
    Running(86, &SprintStamina::Begin, nullptr, &Timer_StartFrameClock_Exit, &SprintStamina::Update),
    Running(89, &PlayerFall::ResetReference, &InAir_ResetOnEntry243, &InAir_End, &Fall_TrackApex_Update),
    // The threat broadcast.
    Running(264, &ThreatenNpc_Enter, &ThreatenNpc_Enter, nullptr, &ThreatenNpc_Update),
    // The multiplayer execution.
    Running(359, &MpExecution_Enter, nullptr, &MpExecution_Exit, nullptr),
    // The ledge-grab timing prompt and the target refreshes beside it.
    Running(53, &TargetRefresh_Enter, nullptr, &TargetRefresh_Exit, nullptr),
    {54, &LedgeGrabTiming_Enter, &LedgeGrabTiming_Continue, &LedgeGrabTiming_Exit, &LedgeGrabTiming_Update,
     &Ledge_HangLimit_PreEnter, &Ledge_HangLimit_PreEnter},
    Running(61, &MarkupContact_Hold_Enter, &AttachOffset_Continue, &MarkupContact_Hold_Exit, nullptr),
    {91, nullptr, nullptr, nullptr, nullptr, &TargetRefresh_PreEnter, nullptr},
    // Ledge movement: the attach-point animation target.
    EnterOnly(32, &Move_SetMotionTarget_Enter),
    Running(33, &AnimTarget_MoveToAttachPoint_Enter, nullptr, nullptr, &AnimTarget_MoveToAttachPoint_Update),
    {34, nullptr, nullptr, nullptr, nullptr, &AnimTarget_PrepareAttachPoint, nullptr},
    // Ledge movement: the attach target chosen by her speed.
    UpdateOnly(63, &Attach_ChooseTargetBySpeed_Update),
    // Ledge movement: the zipline's rope renderer.
    Running(57, &RopeRenderer_Toggle_Enter, nullptr, &RopeRenderer_Toggle_Exit, &RopeRenderer_NotifyZipline),
    // Ledge movement: the contact classification of the way ahead along her markup.
    Running(50, &MarkupContact_Classify_Enter, nullptr, &MarkupContact_Classify_Exit, &MarkupContact_Classify_Update),
    // The markup contact: the pre-evaluation, the evaluations at her target and her grab link,
    // and the attachment kept current each frame while she holds the markup.
    {47, nullptr, nullptr, &MarkupContact_Reset_Exit, &MarkupContact_PreEvaluate, &MarkupContact_PreEvaluate, nullptr},
    Running(48, &MarkupContact_Target_Enter, nullptr, nullptr, &MarkupContact_Target_Update),
    Running(49, &MarkupContact_GrabLink_Enter, nullptr, nullptr, &MarkupContact_GrabLink_Update),
    {60, &MarkupContact_Attach_Enter, &MarkupContact_Attach_Continue, &MarkupContact_Attach_Exit, nullptr,
     &MarkupContact_Attach_PreEnter, nullptr},
    // The target blend values before a jump or a target switch, and the look-ahead for a target.
    {12, &Corner_ScaleLayerSpeed, nullptr, nullptr, &Corner_ScaleLayerSpeed, &TargetBlend_Height12, &TargetBlend_Height12},
    // The hit-filter mode.
    Running(97, &HitFilterMode_Begin, nullptr, &HitFilterMode_End, nullptr),
    {15, nullptr, nullptr, nullptr, nullptr, &TargetBlend_Jump15, &TargetBlend_Jump15},
    {28, nullptr, nullptr, nullptr, nullptr, &TargetBlend_Switch28, &TargetBlend_Switch28},
    {29, nullptr, nullptr, nullptr, nullptr, &TargetBlend_Switch29, &TargetBlend_Switch29},
    EnterOnly(87, &Traverse_ProbeAhead),
    // The press-time record.
    Running(187, &PressRecord_Clear, nullptr, &PressRecord_Clear, &PressRecord_Update),
    // The push and pull.
    UpdateOnly(260, &PushPull_Update),
    // Cover position, edges and corner lean.
    Running(179, &Cover_Enter, &Cover_Continue, &Cover_Exit, &Cover_Update),
    // Weapon clipping and aim-pitch blocking.
    Running(185, nullptr, &AimClip_Update, &AimClip_Exit, &AimClip_Update),
    // The head and aim twist, the reaction orientation, the scripted look-at and the enemy turn.
    Running(23, &HeadTwist_Enter, nullptr, &HeadTwist_Exit, &HeadTwist_Update),
    Running(24, &AimTwist_Enter, nullptr, &AimTwist_Exit, &AimTwist_Update),
    {159, nullptr, nullptr, nullptr, nullptr, &ReactionOrientation_PreEnter, nullptr},
    Running(340, &ScriptedLookAt_Enter, nullptr, &ScriptedLookAt_Exit, &ScriptedLookAt_Update),
    {168, nullptr, nullptr, nullptr, nullptr, &FaceNearestEnemy_PreEnter, nullptr},
    // The movement-input frame, the traversal and approach targets, the overlay and the side probe.
    Running(104, &MoveInputFrame_Enter, nullptr, &MoveInputFrame_Exit, &MoveInputFrame_Update),
    Running(103, &TraversalAnimTarget_Enter, nullptr, &TraversalAnimTarget_Exit, &TraversalAnimTarget_Update),
    Running(102, &ApproachTarget_Enter, nullptr, &ApproachTarget_Exit, &ApproachTarget_Update),
    EnterOnly(37, &OverlayDuration_Enter),
    Running(58, &SideProbe_Enter, nullptr, nullptr, &SideProbe_Update),
    // Animation parameters from the stick, and the channel speed.
    {18, nullptr, nullptr, nullptr, &StickUnit_Update, &StickUnit_Update, nullptr},
    {19, nullptr, nullptr, nullptr, &StickRateLimited_Update, &StickRateLimited_Jump, nullptr},
    {20, nullptr, nullptr, nullptr, &StickTurnFraction_Update, &StickTurnFraction_Jump, &StickTurnFraction_Jump},
    {78, &ChannelSpeed_Apply, &ChannelSpeed_Apply, &ChannelSpeed_Apply, &ChannelSpeed_Apply, &ChannelSpeed_Apply,
     &ChannelSpeed_Apply},
    // The slope angles (entry 3 also clears the first layer's blend inputs as it exits).
    Running(3, &SlopeAngles_Reset, nullptr, &FirstLayerBlend_Clear, &SlopeAngles_Update),
    Running(21, nullptr, nullptr, &SlopeAngles_Exit21, nullptr),
    // The rope release.
    Running(346, nullptr, nullptr, &RopeRelease_Exit, nullptr),
    // The seize sync.
    UpdateOnly(183, &SeizeSync_Update),
    // The first layer's blend inputs cleared, or following her drop below the reference height.
    Running(6, &ReferenceHeightBlend_Update, nullptr, &FirstLayerBlend_Clear, &ReferenceHeightBlend_Update),
    Running(7, &Balance_BeamHeading_Enter, nullptr, &FirstLayerBlend_Clear, &Balance_BeamHeading_Update),
    Running(14, &FirstLayerBlend_Clear, nullptr, nullptr, &Lean_StickInput),
    UpdateOnly(10, &HeightBlend_Update),
    // The animation targets, the forward distance they keep and the combat stick blend.
    EnterOnly(27, &ReactionAnimTarget_Enter),
    Running(30, nullptr, nullptr, &TargetDistance_Store, nullptr),
    Running(31, nullptr, nullptr, &TargetDistance_Clear, nullptr),
    Running(52, &ForwardAnimTarget_Enter, nullptr, &MarkupContact_AttachPending_Exit, nullptr),
    Running(164, nullptr, nullptr, &CombatStickBlend_Release, &CombatStickBlend_Update),
    Running(165, &CombatStickFlag_Set, nullptr, &CombatStickFlag_Clear, &CombatStickBlend_Update),
    // The respawn fade-in and the wall touch.
    Running(240, &RespawnFadeIn_Enter, nullptr, &RespawnFollowReset_Exit, &RespawnFadeIn_Update),
    UpdateOnly(259, &WallTouch_Update),
    // The multiplayer death fade.
    Running(237, &DeathFade_Enter, nullptr, &DeathFade_Exit, &DeathFade_Update),
    // The cinematic fade.
    Running(328, &CinematicFade_Enter, nullptr, &CinematicFade_Exit, &CinematicFade_Update),
    // The downed player: the point to look at, the body tilt and the revive position.
    Running(234, &Incapacitated_Enter, nullptr, &Incapacitated_Exit, &Incapacitated_Update),
    // Downed, revived, death pending and respawned; the network spawn transform.
    EnterOnly(235, &Reviver_Enter),
    Running(236, &Downed_Enter, nullptr, &Downed_Exit, nullptr),
    Running(238, &DeathPending_Enter, nullptr, &DeathPending_Exit, &DeathPending_Update),
    EnterOnly(239, &Respawn_Enter),
    EnterOnly(244, &NetSpawnTransform_Enter),
    // Spawning on a friend, the kill report, the forced death, the follow object and the
    // execution reset.
    Running(356, &SpawnOnFriend_Enter, nullptr, &SpawnOnFriend_Exit, &SpawnOnFriend_Update),
    EnterOnly(357, &KillReport_Enter),
    UpdateOnly(363, &ForcedDeath_Update),
    Running(99, nullptr, nullptr, &FollowPosition_Exit, &FollowPosition_Update),
    Running(360, nullptr, nullptr, &ExecutionReset_Exit, nullptr),
    // Weapon activities: equip, holster, the bow, the stored slot and the carried portable.
    Running(292, &Weapon_Equip_Enter, &Weapon_Equip_Enter, nullptr, nullptr),
    EnterOnly(293, &Weapon_EquipIfNone_Enter),
    Running(297, nullptr, nullptr, &Weapon_Holster_Exit, nullptr),
    Running(298, nullptr, nullptr, &Weapon_HolsterSelected_Exit, nullptr),
    Running(299, &Weapon_WantBow_Enter, &Weapon_WantBow_Enter, &Weapon_WantBow_Exit, nullptr),
    Running(300, &Weapon_BowIfEmpty_Enter, &Weapon_BowIfEmpty_Enter, &Weapon_BowIfEmpty_Exit, nullptr),
    EnterOnly(302, &Weapon_StoreSlot_Enter),
    Running(303, nullptr, nullptr, &Weapon_RestoreSlot_Exit, nullptr),
    EnterOnly(309, &Weapon_TellPortable_Enter),
    // The loaded ammunition shown and hidden, the re-arm, the weapon hung at a point.
    EnterOnly(314, &Weapon_ShowLoadedAmmo_Enter),
    EnterOnly(315, &Weapon_HideLoadedAmmo_Enter),
    EnterOnly(316, &Weapon_Rearm_Enter),
    EnterOnly(319, &Weapon_AttachToAnimSet_Enter),
    EnterOnly(320, &Weapon_AttachToHolster_Enter),
    // The grapple and its rope: letting go, the reel, the drag, the swing start, the layer speeds.
    EnterOnly(127, &Grapple_Release_Enter),
    Running(133, &Grapple_PushOffWall, nullptr, &Grapple_StopReel_Exit, &Grapple_Reel_Update),
    Running(134, nullptr, nullptr, &Grapple_RopeDrag_Exit, &Grapple_RopeDrag_Update),
    Running(135, &Grapple_SwingStart_Enter, nullptr, &Grapple_SwingStart_Exit, &Grapple_RopeSwing),
    Running(139, nullptr, nullptr, &Grapple_LayerSpeed_Exit, &Grapple_AimBlend),
    Running(145, &Grapple_SwingWallBlend_Enter, nullptr, &Grapple_KeepMotionParameter_Exit, &Grapple_SwingWallBlend_Update),
    Running(140, nullptr, nullptr, &Grapple_FirstLayerSpeed_Exit, &Grapple_WallRunRateMid),
    Running(141, nullptr, nullptr, &Grapple_FirstLayerSpeed_Exit, &Grapple_WallRunRateFast),
    Running(142, nullptr, nullptr, &Grapple_FirstLayerSpeed_Exit, &Grapple_WallRunRopeBlend),
    Running(143, nullptr, nullptr, &Grapple_FirstLayerSpeed_Exit, &GrappleSwing_RopeBlend_Update),
    {144, nullptr, nullptr, nullptr, &GrappleSwing_VelocityBlend_Update, &GrappleSwing_VelocityBlend_Update, nullptr},
    EnterOnly(126, &Grapple_FaceVelocity),
    // The wall moves: the probe ahead and the approach target, the probe on leaving.
    {132, &Grapple_WallApproachTarget, nullptr, nullptr, nullptr, &Grapple_WallApproachProbe, nullptr},
    Running(137, nullptr, nullptr, &Grapple_WallProbeOnExit, nullptr),
    // The grapple's pull, rappel and target, letting go, the rope orientation and release.
    Running(128, &Grapple_Pull_Enter, nullptr, &Grapple_Pull_Exit, &Grapple_RopeTensionEase),
    Running(129, &Grapple_Rappel_Enter, nullptr, &Grapple_Rappel_Exit, &Grapple_WallTrack),
    Running(130, &Grapple_WallRunSwing_Enter, nullptr, &Grapple_EndRappel_Exit, &Grapple_WallRunSwing_Update),
    EnterOnly(147, &Grapple_Target_Enter),
    Running(kEntryGrappleHookPoint, &Grapple_HookPoint_Enter, nullptr, &Grapple_HookPoint_Exit, &Grapple_HookPoint_Update),
    EnterOnly(125, &Grapple_Detach),
    Running(138, &Rope_Orient_Enter, nullptr, nullptr, &Rope_Orient_Update),
    // The rope pull: the step callback that follows the attach point, the pull and its blends,
    // and the rope's release.
    Running(285, &Rope_Pull_Enter, &Rope_Pull_Enter, &Rope_Release_Exit, &Rope_Pull_Update),
    // Ladders: the snap onto the rung and the target markup's length blends.
    {74, nullptr, nullptr, &Ladder_AlignToRung_Exit, nullptr, &Ladder_AlignToRung, &Ladder_AlignToRung},
    UpdateOnly(9, &Markup_LengthBlend_Update),
    // Forced interactions: the resume, the offline confirm and the end.
    EnterOnly(274, &ForceInteract_Resume),
    Running(275, &InteractSync_Begin, nullptr, nullptr, &ForceInteract_Confirm),
    EnterOnly(276, &ForceInteract_End),
    // The end of an interaction with an object.
    Running(273, &InteractEntry_Begin, nullptr, &InteractExit_Exit, &InteractEntry_Update),
    // The layer blends of the lean and the second layer's copy; swimming: the surface tilt,
    // the air and the exit pose onto a markup.
    Running(13, &Lean_SurfaceTilt_Enter, nullptr, &Lean_SurfaceTilt_Exit, &Lean_SurfaceTilt),
    Running(16, &Lean_ClearSecondLayer, nullptr, &Lean_ClearSecondLayer, &Lean_CopyToSecondLayer),
    UpdateOnly(151, &Water_Damage_Update),
    Running(152, &Swim_BreathEnter, &Swim_BreathContinue, &Swim_BreathExit, &Swim_Breath),
    EnterOnly(35, &Swim_ExitToMarkupPose),
    // The held-item aim blend, the melee-target facing, the attach stick frame and the ride step.
    Running(11, &HeldItem_AimDirectionBlend_Enter, nullptr, nullptr, &HeldItem_AimDirectionBlend),
    UpdateOnly(163, &Combat_FaceMeleeTarget_Update),
    Running(56, &Attach_StampStart, nullptr, nullptr, &Attach_SetStickFrame),
    // The candidate's jump state is stamped in and out.
    Running(90, &Candidate_StampStart, nullptr, &Candidate_StampEnd, nullptr),
    Running(331, &Vehicle_RideBlend_Install, &Vehicle_RideBlend_Install, nullptr, nullptr),
    // The inventory for a state: an item type readied or used, slot references lent, a weapon
    // id selected for a while.
    Running(304, &ReadyItemType_Enter, nullptr, &ReadyItemType_Exit, nullptr),
    EnterOnly(305, &UseItemType_Enter),
    Running(322, &ReserveSlots_Enter, nullptr, &ReserveSlots_Exit, nullptr),
    Running(323, &TemporaryWeapon_Enter, nullptr, &TemporaryWeapon_Exit, &TemporaryWeapon_Update),
    EnterOnly(131, &Grapple_WallFacePose),
    kEndStates,
};
constexpr OnSetHandlerRecord kController0OnSets[] = {
    // Combat and camera flags.
    {16, &CombatReadyFlag}, {445, &CombatHoldFlag}, {414, &CombatCameraFlag}, {419, &CombatCameraFlag},
    {421, &CombatCameraFlag}, {429, &CombatCameraFlag}, {428, &CombatCameraFlag}, {463, &CombatCameraFlag},
    {474, &CombatCameraFlag}, {418, &CombatCameraFlag}, {423, &CombatCameraFlag}, {464, &CombatCameraFlag},
    {466, &CombatCameraFlag}, {431, &CombatPartnerRelease}, {497, &CombatTimedRecord}, {54, &EntryByte},
    {15, &EntryByte},
    // Interface.
    {636, &ActionKind}, {401, &TimeStamp}, {402, &TimeStamp}, {488, &InterfaceVariable}, {399, &InterfaceVariable},
    {377, &InterfaceVariable}, {378, &InterfaceVariable}, {379, &InterfaceVariable}, {391, &GameplayNotification},
    {381, &StatusMenuState}, {382, &WeaponSelectBlock}, {388, &DirectionClass},
    // Gravity.
    {537, &NoGravity}, {542, &ResetGravity}, {572, &TouchDown}, {569, &GravityForceSwitch}, {570, &GravityForce},
    {541, &ForceTableActive}, {568, &SupportStick}, {250, &ForceTableTuning}, {251, &ForceTableTuning},
    // Motion.
    {252, &SupportVelocityScale}, {565, &SupportRateOverride}, {558, &FallThresholdOverride}, {590, &MotionByte},
    {594, &MotionByte}, {591, &MotionFloat}, {8, &AirControl}, {345, &FacingReference}, {347, &FacingReference},
    {589, &EntryMask}, {380, &StateControl::OnSetStore}, {487, &StateControl::OnSetStore},
    // Her facing goal and movement goal.
    {229, &FacingGoalReset}, {330, &FacingAlignToHeading}, {339, &FacingLevel}, {319, &FacingModeWord},
    {320, &FacingTurnCurve}, {321, &FacingOffsetClear}, {324, &FacingDelay}, {325, &FacingRates},
    {326, &FacingRates}, {331, &FacingSpin}, {322, &FacingTurnSpeed}, {323, &FacingTurnDirection},
    {215, &RememberStick}, {214, &StickReference},
    // The input layer and the time scale.
    {412, &AnalogParameter}, {413, &ActionTypeStates}, {396, &TimeScale}, {397, &TimeScale},
    // Layers, limb locks and markup targets.
    {11, &TransitionHold}, {17, &DefaultAnimation}, {61, &LayerWeight}, {87, &LimbSide}, {6, &MirrorByLimbSide}, {7, &MirrorByLimbSide}, {71, &RequestGate},
    {72, &GraphRequest}, {104, &MovementTuning}, {154, &StateControl::OnSetStore}, {123, &StateControl::OnSetStore},
    {133, &StateControl::OnSetStore}, {96, &LimbLocks}, {97, &LimbLocks}, {98, &LimbLocks}, {85, &ReleaseLimbLocks}, {86, &ReleaseLimbLocks},
    {88, &ReleaseLimbLocks}, {91, &ReleaseLimbLocks},
    // Riding: the ride animation mirrored by the vehicle's lean side.
    {216, &Vehicle_MirrorByLean},
    {89, &ReleaseLimbLocks}, {90, &ReleaseLimbLocks}, {156, &TargetTuning}, {157, &TargetTuning},
    {158, &TargetTuning}, {162, &TargetTuning}, {700, &TargetAttachOffset}, {226, &TargetAttachOffset},
    {222, &TargetAttachHeading}, {225, &TargetAttachHeading}, {220, &TargetMarkupKind}, {224, &TargetMarkupKind},
    {427, &MarkupSpeedLimit},
    {120, &CandidateTarget}, {121, &CandidateTarget}, {136, &MovingPlatformAttach}, {169, &MovingPlatformAttach},
    {248, &CarryAndFlag}, {384, &CarryAndFlag}, {244, &LedgeSetUp},
    {141, &GroundAttach},
    {593, &ClothConfiguration},
    // Her inventory's slots.
    {599, &SelectItem}, {600, &SelectItem}, {601, &SelectItemTypeOnSet}, {603, &EquipSlotProperty},
    {609, &ActivateSelectedSlot},
    // The state camera record.
    {504, &CameraRecordProperty}, {505, &CameraRecordProperty}, {506, &CameraRecordProperty},
    {507, &CameraRecordProperty}, {508, &CameraRecordProperty}, {509, &CameraRecordProperty},
    {510, &CameraRecordProperty}, {511, &CameraRecordProperty}, {512, &CameraRecordProperty},
    {513, &CameraRecordProperty}, {514, &CameraRecordProperty}, {515, &CameraRecordProperty},
    {516, &CameraRecordProperty}, {517, &CameraRecordProperty}, {518, &CameraRecordProperty},
    {519, &CameraRecordProperty}, {520, &CameraRecordProperty}, {521, &CameraRecordProperty},
    {522, &CameraRecordProperty}, {523, &CameraRecordProperty}, {524, &CameraRecordProperty},
    {525, &CameraRecordProperty}, {526, &CameraRecordProperty}, {528, &CameraRecordProperty},
    {529, &CameraRecordProperty}, {530, &CameraRecordProperty}, {531, &CameraRecordProperty},
    {532, &CameraRecordProperty}, {533, &CameraRecordProperty},
    // Ledge movement: the reattach along the ledge.
    {130, &Ledge_Reattach},
    // The grapple's state flags, the activity flag and the levelling.
    {361, &Grapple_StateFlag1}, {365, &Grapple_StateFlag100}, {366, &Grapple_SetActivityFlag20000},
    {699, &Player_Level}, {367, &Grapple_SetLaunchVelocity},
    // The corner bend blend, flag bit 0 and the lean's tilt target.
    {12, &Corner_BendBlend}, {221, &Player_SetFlagBit0}, {375, &Lean_SetTiltTarget},
    // The held-item aim's pending side.
    {49, &HeldItem_ApplyPendingSide},
    // The vision flags and the vision mode's stop.
    {357, &VisionFlag1_Set}, {358, &VisionFlag2_Set}, {360, &VisionFlag3_Set}, {359, &VisionMode_StopOnTrue},
    kEndOnSets,
};
constexpr ConditionHandlerRecord kController0Conditions[] = {
    // Ledge movement: the wall-crawl detach request.
    Condition(193, &WallCrawl_IsDetachRequested),
    // The sprint budget.
    Condition(164, &Sprint_CanSprint),
    // The wall crawl's limb contacts: a hold, or contacts only; a crawl surface ahead.
    Condition(162, &WallCrawl_CanAttachByContacts), Condition(188, &WallCrawl_HasContactsOnly),
    Condition(169, &WallCrawl_CanAttachAhead),
    // Timing, height and distance: the grab-link contact result, times, heights, distances,
    // the aim pitch, the sense target's answer and the headroom.
    {2, 1, &Condition_GrabLinkContact}, {5, 2, &Condition_TimeSinceMark}, {4, 2, &Condition_BalanceValue},
    {7, 2, &Condition_SlopeSpeedFrames}, {10, 2, &Condition_TimingStampFrames},
    {16, 2, &Condition_Condition150Frames}, {346, 2, &Condition_Entry346347Frames},
    {347, 2, &Condition_Entry346347Frames}, {348, 2, &Condition_PreEnter25Frames}, {20, 2, &Condition_Exit349Frames},
    {332, 2, &Condition_PlayerStampFrames}, {22, 2, &Condition_HeightAboveMark}, {21, 2, &Condition_FallHeight},
    {23, 2, &Condition_HeightRise}, {25, 2, &Condition_MeleeTargetDistance}, {111, 2, &Condition_TurnDeltaDegrees},
    {6, 2, &Condition_TimeToContact}, {383, 2, &Condition_AimTargetElevation},
    {384, 2, &Condition_AimTargetElevation}, {385, 2, &Condition_AimTargetElevation},
    {386, 2, &Condition_AimTargetElevation}, {460, 2, &Condition_SenseTargetQuery}, {24, 2, &Condition_ClearHeadroom},
    // Buttons and analog controls.
    {31, 5, &Condition_ButtonDown}, {50, 5, &Condition_ButtonDown}, {51, 5, &Condition_ButtonDown},
    {32, 5, &Condition_ButtonHeld}, {33, 5, &Condition_ButtonHeld}, {34, 5, &Condition_ButtonChangedWithin},
    {35, 5, &Condition_ButtonChangedWithin}, {36, 5, &Condition_ButtonChangedWithin},
    {37, 5, &Condition_ButtonChangedWithin}, {38, 5, &Condition_ButtonChangedWithin},
    {39, 5, &Condition_ButtonChangedWithin}, {41, 5, &Condition_AnalogRate}, {42, 5, &Condition_AnalogRate},
    {43, 5, &Condition_AnalogRate}, {44, 5, &Condition_AnalogRate}, {40, 5, &Condition_ButtonDownAlt},
    {45, 5, &Condition_AnalogValue}, {46, 5, &Condition_AnalogValue}, {47, 5, &Condition_AnalogValue},
    {48, 5, &Condition_AnalogValue}, {49, 5, &Condition_AnalogValue},
    // Stick, facing and heading directions.
    {79, 10, &Condition_StickSpeedBand}, {101, 10, &Condition_CapturedSpeedBand}, {97, 10, &Condition_CapturedHeading},
    {87, 10, &Condition_BalanceHeading}, {114, 10, &Condition_FacingToTarget}, {81, 10, &Condition_StickToTargetPoint},
    {102, 10, &Condition_CapturedToTargetPoint}, {88, 10, &Condition_TargetPointFromFacing},
    {91, 10, &Condition_CameraFromFacing}, {108, 10, &Condition_RelativeStickAngle},
    {109, 10, &Condition_RelativeStickAngle}, {110, 10, &Condition_RelativeStickAngle},
    {683, 10, &Condition_StickVectorSector}, {119, 10, &Condition_FacingRequestToStick},
    {121, 10, &Condition_FacingRequestToYaw}, {122, 10, &Condition_FacingRequestYawApart},
    {115, 10, &Condition_MoveSpeed}, {116, 10, &Condition_MoveSpeed}, {117, 10, &Condition_MoveSpeed},
    {83, 10, &Condition_SideOfStick}, {89, 10, &Condition_FacingToGrabLink}, {90, 10, &Condition_FacingToCoverLink},
    {92, 10, &Condition_StickToGrabLink}, {95, 10, &Condition_StickToCoverLink}, {93, 10, &Condition_HeadingToSegment},
    {94, 10, &Condition_HeadingToSegment}, {103, 10, &Condition_HeadingToSegment},
    {112, 10, &Condition_HeadingToSegment}, {106, 10, &Condition_HeadingToNearerSegmentEnd},
    {107, 10, &Condition_HeadingToNearerSegmentEnd}, {113, 10, &Condition_CameraToMarkupDirection},
    {98, 10, &Condition_TravelToLinkDirection}, {99, 10, &Condition_TravelToLinkDirection},
    {82, 10, &Condition_StickToTargetPointFromView}, {84, 10, &Condition_TargetMarkupCount},
    {100, 10, &Condition_StickFromTravel}, {104, 10, &Condition_StickToProbeHit}, {105, 10, &Condition_StickToProbeHit},
    {118, 10, &Condition_MoveSpeed},
    // Player status.
    {342, 16, &Condition_PersistentFlag}, {186, 16, &Condition_HudElement19}, {187, 16, &Condition_HudTimerActive},
    {216, 16, &Condition_HealthLinkInjured}, {153, 16, &Condition_CombatMovementEdge},
    {567, 16, &Condition_AdrenalineState2}, {568, 16, &Condition_AdrenalineState1},
    {214, 16, &Condition_HasFinisherTarget}, {215, 16, &Condition_InCover}, {166, 16, &Condition_StateFlag3Edge},
    {171, 16, &Condition_CombatFlag11}, {172, 16, &Condition_CombatTimerDone}, {173, 16, &Condition_ThrowTimerDone},
    {159, 16, &Condition_OffBalance}, {189, 16, &Condition_MoveInputFlag},
    {150, 16, &Condition_LinkedProjectileLost}, {178, 16, &Condition_Property632}, {179, 16, &Condition_Property633},
    {195, 16, &Condition_BodyAgainstNormal}, {163, 16, &Condition_ProbeAhead},
    {167, 16, &Condition_PlayerStatusByte1}, {156, 16, &Condition_SlopeSlide}, {165, 16, &Condition_RecentSlide},
    {157, 16, &Condition_FrameCounterSign}, {158, 16, &Condition_WorkByte1}, {174, 16, &Condition_Entry338Byte},
    {204, 16, &Condition_ContactCounters}, {205, 16, &Condition_ContactCounters},
    {207, 16, &Condition_ContactCounters}, {206, 16, &Condition_WallCrawlByte}, {208, 16, &Condition_LedgePromptByte},
    {139, 16, &Condition_ProbeFlags}, {140, 16, &Condition_ProbeFlags}, {141, 16, &Condition_ProbeFlags},
    {142, 16, &Condition_ProbeFlags}, {143, 16, &Condition_ProbeFlags}, {145, 16, &Condition_ProbeValueA},
    {146, 16, &Condition_ProbeValueB}, {154, 16, &Condition_SlotItemNotWeapon}, {564, 16, &Condition_SlotChanging},
    {565, 16, &Condition_SlotChangedNow}, {177, 16, &Condition_Property612}, {576, 16, &Condition_ItemType3},
    {190, 16, &Condition_Entry105ValueAtLeast}, {191, 16, &Condition_NotHosting},
    {168, 16, &Condition_AlwaysSelector0}, {155, 16, &Condition_WorkByte2}, {192, 16, &Condition_Entry392Edge},
    {212, 16, &Condition_QueryAnswer384}, {463, 47, &Condition_AlwaysFalseEdge},
    {344, 16, &Condition_TrackedHandleLive}, {203, 16, &Condition_NotSinking}, {182, 16, &Condition_DamageSource},
    {183, 16, &Condition_DamageSource}, {184, 16, &Condition_DamageSource}, {185, 16, &Condition_DamageSource},
    {160, 16, &Condition_RecentGravityHit}, {194, 16, &Condition_ContactNormalSet},
    {161, 16, &Condition_GravityTransitionAge},
    // Markup and traversal.
    {224, 17, &Condition_TargetMarkupFlags}, {233, 17, &Condition_ContactResultFlags},
    {234, 17, &Condition_SegmentFraction}, {235, 17, &Condition_DistanceValueAtLeast},
    {236, 17, &Condition_DistanceValueAtMost}, {241, 17, &Condition_ContactDistanceGap},
    {242, 17, &Condition_ContactDistanceGap}, {238, 17, &Condition_AttachKind}, {270, 17, &Condition_TargetSegmentLength},
    {274, 17, &Condition_SecondContactValue}, {266, 17, &Condition_TargetOriented}, {267, 17, &Condition_TargetReserved},
    {271, 17, &Condition_AtTargetPoint}, {228, 17, &Condition_TargetMarkupFlagSet},
    {229, 17, &Condition_GrabMarkupFlagSet}, {144, 19, &Condition_ProbeMarkupFlagSet},
    {230, 17, &Condition_ProbeMarkupFlagSet}, {231, 17, &Condition_CoverMarkupFlagSet},
    {243, 21, &Condition_GrabPointOffset}, {244, 21, &Condition_GrabPointOffset}, {245, 21, &Condition_GrabPointOffset},
    {246, 21, &Condition_GrabPointOffset}, {247, 21, &Condition_GrabPointOffset}, {248, 21, &Condition_GrabPointOffset},
    {249, 21, &Condition_GrabLinkContactValue}, {71, 6, &Condition_GrabLinkContactValueInt},
    {72, 6, &Condition_GrabLinkContactValueInt}, {73, 6, &Condition_GrabLinkContactValueInt},
    {259, 17, &Condition_SlopeAlongFacing}, {260, 17, &Condition_SlopeAlongFacing},
    {261, 17, &Condition_SlopeAlongFacing}, {262, 17, &Condition_SlopeAlongFacing},
    // Hold flags, limb locks, multiplayer state and transition actions.
    {53, 6, &Condition_HoldFlagEdge}, {70, 6, &Condition_AnyHoldFlagEdge}, {58, 6, &Condition_AllAllow25},
    {74, 9, &Condition_LimbMode}, {75, 9, &Condition_LimbLocks}, {76, 9, &Condition_LimbLocks},
    {77, 9, &Condition_LimbLocks}, {78, 9, &Condition_LimbLocks}, {691, 14, &Condition_PlayerBytesAB},
    {495, 36, &Condition_GroundContactBit}, {496, 36, &Condition_PlayerFlagBit1}, {345, 63, &Condition_Entry391Equals},
    {653, 69, &Condition_HasSpawnTransform}, {654, 69, &Condition_GameRulesListed},
    {661, 69, &Condition_FinisherKickedOff}, {660, 69, &Condition_Entry676Set},
    {666, 69, &Condition_LinkedPlayerEntry680}, {663, 69, &Condition_NoPlayerNear},
    {601, 71, &Condition_DropCarriedPortable}, {602, 71, &Condition_DropCarriedPortable},
    {603, 71, &Condition_DropSecondPortable}, {606, 71, &Condition_RecordCollisionStamp},
    {611, 71, &Condition_RememberSlotKey}, {608, 2, &Condition_TimedAnimCommand}, {609, 2, &Condition_SendGraphEvent},
    // Stick, markup and traversal: the grab link's approach, the probes against the stick, the
    // target's segment, approach phases, move sector, steps and point features, the cover cone.
    {96, 10, &Condition_GrabLinkApproach}, {123, 10, &Condition_StickAgainstProbes},
    {237, 17, &Condition_TargetSegmentFraction}, {239, 17, &Condition_ApproachPhase},
    {240, 17, &Condition_ApproachPhase}, {264, 17, &Condition_MoveDirectionSector}, {269, 17, &Condition_StepsToTarget},
    {272, 17, &Condition_TargetPointFeature}, {273, 17, &Condition_TargetPointFeature},
    {198, 16, &Condition_CoverStickCone}, {199, 16, &Condition_CoverStickCone},
    // The cover step-back, with and without the camera.
    Condition(209, &Cover_CanStepBack), Condition(210, &Cover_CanStepBack),
    // The variable conditions.
    Condition(343, &Condition_NonInteractive),
    // The shared-set conditions on her game flag, properties, fall, elements and inventory.
    Condition(149, &Condition_GameFlagBit1), Condition(151, &Condition_GameFlagBit1),
    Condition(152, &Condition_Entry341Bool), Condition(170, &Condition_FallingWithinAngle),
    Condition(497, &Condition_ElementActive), Condition(498, &Condition_ElementValueAtMost),
    Condition(499, &Condition_ElementMassAtLeast), Condition(500, &Condition_ElementKind),
    Condition(501, &Condition_ElementValueAbove), Condition(555, &Condition_InventoryCanUseItem),
    Condition(556, &Condition_InventoryFindsItem), Condition(557, &Condition_InventoryItemStowed),
    Condition(566, &Condition_InventoryHandleFree),
    // Probes, the property ray and the layer, target and item-selection actions.
    {339, 31, &Condition_ProbeBelowAhead}, {341, 31, &Condition_AnimHeightUnderLimit},
    {147, 68, &Condition_PropertyRayHit}, {604, 71, &Condition_ResetLayer4}, {605, 71, &Condition_RefreshTarget},
    {610, 71, &Condition_SelectItemType},
    // Ledge movement: the arrival at the attach point.
    Condition(69, &AnimTarget_HasArrived),
    // Ledge movement: the angle at which her body sees her grab point.
    Condition(250, &Ledge_AngleToGrabPointEquals), Condition(251, &Ledge_AngleToGrabPointAtLeast),
    Condition(252, &Ledge_AngleToGrabPointAtMost),
    // Combat, weapon slots and traits: her combat object, senses and other controllers, the
    // melee target's range, the flagged weapon items, the selected slot and her traits.
    {554, 47, &Condition_SenseTarget0Live}, {368, 47, &Condition_CombatFlag10},
    {422, 47, &Condition_MeleeTargetInRange}, {377, 47, &Condition_CombatFlag23},
    {369, 47, &Condition_Controller1Property456}, {353, 47, &Condition_Controller0Entry450},
    {381, 47, &Condition_Controller0Entry466}, {547, 47, &Condition_AllAllow418}, {548, 47, &Condition_AllAllow423},
    {218, 47, &Condition_CombatSelector}, {222, 47, &Condition_CombatByte}, {550, 47, &Condition_SenseTargetLive},
    {559, 50, &Condition_FlaggedItem}, {560, 50, &Condition_FlaggedItem}, {561, 50, &Condition_FlaggedItem},
    {562, 50, &Condition_SelectedSlot}, {651, 64, &Condition_HasTrait},
    {127, 54, &Condition_VehicleState}, {130, 54, &Condition_VehicleFlag26}, {132, 54, &Condition_VehicleValue1Sign},
    {128, 54, &Condition_VehicleMode}, {129, 54, &Condition_VehicleValue3InRange},
    {134, 54, &Condition_VehicleValue2Negative}, {131, 54, &Condition_VehicleFlag5},
    {133, 54, &Condition_VehicleModeTest}, {135, 54, &Condition_VehicleValue4}, {136, 54, &Condition_VehicleFlag22},
    {138, 54, &Condition_VehicleInputByte}, {455, 47, &Condition_CombatStatus1}, {456, 47, &Condition_CombatStatus2},
    // Riding: the never-true entry and the steer beyond its thresholds.
    Condition(125, &Vehicle_ConditionNever), Condition(126, &Vehicle_SteerBeyond),
    {457, 47, &Condition_CombatStatus3}, {458, 47, &Condition_CombatStatusInt1},
    {459, 47, &Condition_CombatStatusInt2}, {461, 47, &Condition_CombatStatus5}, {462, 47, &Condition_CombatStatus4},
    // Her combat state word, aim, melee target's kind, height band and sight, her movement
    // input's frame entry, her stamp and the work-area byte 3.
    {549, 47, &Condition_CombatStateWord}, {393, 47, &Condition_AimBelowBody}, {407, 47, &Condition_MeleeTargetKind},
    {552, 47, &Condition_MeleeHeightBand}, {553, 47, &Condition_MeleeTargetSeen},
    {464, 47, &Condition_FrameEntryBalanced}, {465, 47, &Condition_FrameEntrySourceFlag},
    {473, 47, &Condition_PlayerStampElapsed}, {217, 47, &Condition_WorkByte3},
    // Executions: she may execute her victim; the execution is a charged kill.
    {396, 47, &Condition_CanExecuteTarget}, {397, 47, &Condition_ChargedKillTarget},
    // The grapple, its rope and her grapple fields.
    Condition(278, &Grapple_IsOut), Condition(279, &Grapple_IsAttached), Condition(280, &Grapple_RopeFlag2),
    Condition(281, &Grapple_IsInState5), Condition(282, &Grapple_IsInState6),
    Condition(283, &Grapple_ActivityFlag10), Condition(284, &Grapple_ActivityFlag200),
    Condition(285, &Grapple_HasFirstTarget), Condition(286, &Grapple_HasThirdTarget),
    Condition(288, &Grapple_IsRopeLonger), Condition(8, &Grapple_FramesSinceStamp),
    Condition(291, &Grapple_IsUserNearThirdTarget), Condition(300, &Grapple_CanReelTarget),
    Condition(301, &Grapple_RopeChangedSinceStamp), Condition(302, &Grapple_NoSideAttach),
    Condition(303, &Grapple_StateFlag4), Condition(304, &Grapple_AttachClassA), Condition(305, &Grapple_AttachClassB),
    Condition(306, &Grapple_AttachClassC), Condition(309, &Grapple_SideClass), Condition(308, &Grapple_LateralClass),
    Condition(314, &Grapple_HorizontalSpeed), Condition(315, &Grapple_FallSpeed),
    Condition(321, &Grapple_TargetSideClass), Condition(322, &Grapple_ActivityBit14Edge),
    Condition(323, &Grapple_ActivityBit15Edge), Condition(287, &Grapple_IsAnchorAbove),
    Condition(293, &Grapple_IsAnchorShortOfLeadPoint), Condition(296, &Grapple_IsAnchorHighAbove),
    Condition(311, &Grapple_CompareRopeAngle), Condition(316, &Grapple_IsWithinLengthLimit1),
    Condition(317, &Grapple_IsBeyondLengthLimit2), Condition(527, &Rope_IsSwingBeyondLimits),
    Condition(kEntryGrapplePointInReach, &Grapple_HasPointInReach),
    // The grapple against a wall: ground, walls, climb-out, run blocks, classes and speeds.
    Condition(289, &Grapple_IsGroundBelowWalkable), Condition(290, &Grapple_HasSwingWall),
    Condition(292, &Grapple_IsWallAtTarget), Condition(294, &Grapple_HasClimbOutTarget),
    Condition(295, &Grapple_HasSideWall), Condition(297, &Grapple_CanReachWallTop),
    Condition(298, &Grapple_IsSideRunBlocked), Condition(299, &Grapple_IsWallEndingAhead),
    Condition(307, &Grapple_MoveDirectionClass), Condition(310, &Grapple_WallPlaneSpeed),
    Condition(312, &Grapple_WallDistance), Condition(313, &Grapple_WallFacingAngle),
    Condition(318, &Grapple_WallSpeedBand), Condition(319, &Grapple_SideSpeedBand),
    Condition(320, &Grapple_RopeSpeedBand),
    // Forced interactions: the start and end checks, the commit, the replicated profile, the
    // finish and the cooldown.
    Condition(516, &ForceInteract_IsStartValid), Condition(517, &ForceInteract_IsEndValid),
    Condition(513, &ForceInteract_Commit), Condition(514, &ForceInteract_IsReplicatedProfile),
    Condition(515, &ForceInteract_IsFinished), Condition(19, &ForceInteract_HasCooledDown),
    // The portable object she carries.
    Condition(532, &Carry_HasPortable), Condition(533, &Carry_IsPortableKind2),
    Condition(536, &Carry_IsHeldPathClear), Condition(538, &Carry_HasPortableFlag), Condition(539, &Carry_IsWeapon),
    Condition(540, &Carry_IsItemType3Weapon),
    // The melee target's bool properties.
    Condition(403, &Condition_TargetEntryBool), Condition(404, &Condition_TargetEntryBool),
    Condition(405, &Condition_TargetEntryBool),
    // The held-item aim's big turn; the frames since her attach activity began.
    Condition(340, &HeldItem_IsBigTurn), Condition(9, &Attach_FramesSinceStart),
    // Her target records, senses, combat record, camera and proxy contacts.
    Condition(223, &Condition_CandidateMarkupFlags), Condition(226, &Condition_CandidateMarkupFlags),
    Condition(227, &Condition_CandidateMarkupFlags), Condition(225, &Condition_CandidateMarkupFlags),
    Condition(268, &Condition_CandidateIsTarget), Condition(265, &Condition_CandidateFlightLanding),
    Condition(657, &Condition_LinkedByNetPlayer), Condition(201, &Condition_CameraToBoneAngle),
    Condition(356, &Condition_DodgeWindowOpen), Condition(378, &Condition_AllControllersAgreeEdge),
    Condition(451, &Condition_SecondTargetYaw), Condition(452, &Condition_SecondTargetYaw),
    Condition(453, &Condition_SecondTargetYaw), Condition(454, &Condition_SecondTargetYaw),
    Condition(417, &Condition_AttackerProperty274), Condition(418, &Condition_AttackerIsNpc),
    Condition(420, &Condition_AttackerProperty652), Condition(399, &Condition_SenseTargetIsNpc),
    Condition(406, &Condition_SenseTargetHealthAbove), Condition(394, &Condition_TargetSeizeFlag),
    Condition(450, &Condition_TargetQuery224), Condition(370, &Condition_TargetPointSide),
    Condition(387, &Condition_MeleeTargetInBand), Condition(200, &Condition_ProxyContactsFlagged),
    Condition(29, &Condition_InFrontOfSenseTarget), Condition(275, &Condition_TargetRecordFlagBit),
    Condition(276, &Condition_TargetRecordFlagBit), Condition(277, &Condition_TargetRecordFlagBit),
    // The directions her stick points, she moves in and down her slope.
    Condition(80, &Condition_StickSector), Condition(85, &Condition_BodyVelocitySector),
    Condition(86, &Condition_DownhillSector),
    Condition(196, &Condition_StickIntoBlockingSurfaces), Condition(197, &Condition_StickIntoBlockingSurfaces),
    // Slopes of her segment, her wall-crawl surface and her contact; her water.
    Condition(232, &Condition_SegmentSlopeClass), Condition(253, &Condition_SegmentSlopeAngle),
    Condition(254, &Condition_SegmentSlopeAngle), Condition(255, &Condition_SegmentSlopeAngle),
    Condition(256, &Condition_ContactSlope), Condition(257, &Condition_ContactSlope),
    Condition(258, &Condition_ContactSlope), Condition(211, &Condition_CrawlableBelowSegment),
    Condition(324, &Condition_WaterLevelByDepthB),
    Condition(325, &Condition_WaterLevelByDepthB), Condition(326, &Condition_WaterLevelByDepthB),
    Condition(327, &Condition_WaterLevelByDepthB), Condition(328, &Condition_WaterLevelByBothDepths),
    Condition(329, &Condition_WaterLevelByBothDepths), Condition(330, &Condition_WaterLevelByBothDepths),
    Condition(331, &Condition_WaterLevelByBothDepths), Condition(333, &Condition_WaterCurrentDirection),
    Condition(334, &Condition_WaterCurrentOrWave), Condition(335, &Condition_WaterCurrentOrWave),
    Condition(336, &Condition_WaterCurrentOrWave), Condition(337, &Condition_WaterCurrentOrWave),
    Condition(338, &Condition_WaterCurrentOrWave),
    // Her weapon, its loadouts and ammunition, and her inventory's items.
    Condition(435, &Condition_WeaponItemState), Condition(436, &Condition_WeaponItemState),
    Condition(447, &Condition_WeaponItemState), Condition(448, &Condition_WeaponItemState),
    Condition(558, &Condition_CurrentItemClass), Condition(578, &Condition_ItemType8Ready),
    Condition(579, &Condition_ItemType8Burning), Condition(355, &Condition_EquippedWeaponReady),
    Condition(671, &Condition_SelectedLoadoutIs), Condition(672, &Condition_SelectedLoadoutInUse),
    // The speed-limit multiplier, her controllers' agreement, the probe marks, the input
    // sequence, the hit-filter cool-down, the rope point and what she carries.
    Condition(120, &SpeedLimitMult_Percent), Condition(349, &ControllersAllow_Property),
    Condition(350, &ControllersAllow_Property), Condition(351, &ControllersAllow_Property),
    Condition(352, &ControllersAllow_Property), Condition(354, &ControllersAllow_Property),
    Condition(357, &ControllersAllow_Property), Condition(371, &ControllersAllow_Property),
    Condition(372, &ControllersAllow_Property), Condition(375, &ControllersAllow_Property),
    Condition(376, &ControllersAllow_Property), Condition(471, &ControllersAllow_Property),
    Condition(175, &SideWallProbe_RightMark), Condition(176, &SideWallProbe_LeftMark),
    Condition(124, &WallProbeMark_Equals), Condition(137, &InputSequence_Completed),
    Condition(213, &HitFilterMode_CooledDown), Condition(528, &RopePoint_IsMoving),
    Condition(529, &Carry_Any), Condition(530, &Carry_First), Condition(531, &Carry_Second),
    Condition(534, &Carry_Property), Condition(543, &Carry_Property), Condition(544, &Carry_Property),
    Condition(542, &Carry_Query), Condition(537, &Carry_Query), Condition(541, &Carry_Query),
    Condition(545, &Carry_NegateOnly),
    kEndConditions,
};

// --- Controller 1 --------------------------------------------------------------------------
constexpr StateHandlerRecord kController1States[] = {
    // The game-clock stamp her stamp conditions measure from, and her visibility.
    EnterOnly(184, &AuxStamp_Enter),
    Running(329, &Visibility_Enter, nullptr, &Visibility_Exit, nullptr),
    Running(171, &AnimChannels_Play, nullptr, &AnimChannels_Stop, nullptr),
    Running(175, &AnimChannels_Hold, &AnimChannels_Hold, &AnimChannels_HoldExit, nullptr),
    Running(166, nullptr, nullptr, &CombatTimer_Arm_Exit, nullptr),
    Running(167, nullptr, &CombatTimer_ArmOnFirstFrame, nullptr, &CombatTimer_ArmOnFirstFrame),
    UpdateOnly(22, &CombatValue_Update),
    // The multiplayer execution and finisher struggle.
    Running(359, &MpExecution_Enter, nullptr, &MpExecution_Exit, nullptr),
    Running(361, nullptr, nullptr, &MpFinisherStruggle_Exit, nullptr),
    EnterOnly(362, &MpFinisherStruggleLost_Enter),
    // The carry links and the execution reset.
    EnterOnly(241, &CarryLink_Enter),
    EnterOnly(242, &CarryRelease),
    Running(243, nullptr, nullptr, &CarryRelease, nullptr),
    Running(360, nullptr, nullptr, &ExecutionReset_Exit, nullptr),
    // The chosen inventory item.
    EnterOnly(296, &ChangeChosenItem_Enter),
    // Animation parameters from the stick, and the channel speed.
    {19, nullptr, nullptr, nullptr, &StickRateLimited_Update, &StickRateLimited_Jump, nullptr},
    {20, nullptr, nullptr, nullptr, &StickTurnFraction_Update, &StickTurnFraction_Jump, &StickTurnFraction_Jump},
    {78, &ChannelSpeed_Apply, &ChannelSpeed_Apply, &ChannelSpeed_Apply, &ChannelSpeed_Apply, &ChannelSpeed_Apply,
     &ChannelSpeed_Apply},
    // The second layer's mirror flag, a channel speed from the first layer, the combat stick blend.
    {17, nullptr, nullptr, nullptr, &LayerMirrorCopy_Update, &LayerMirrorCopy_Update, nullptr},
    EnterOnly(36, &ChannelSpeedFromFirstLayer_Enter),
    Running(164, nullptr, nullptr, &CombatStickBlend_Release, &CombatStickBlend_Update),
    // Weapon activities: equip, holster, the bow, the stored slot, the slot in use's holster,
    // the carried portable, another weapon with ammunition and the held fire control.
    Running(292, &Weapon_Equip_Enter, &Weapon_Equip_Enter, nullptr, nullptr),
    EnterOnly(293, &Weapon_EquipIfNone_Enter),
    EnterOnly(295, &Weapon_ActivateSlot_Enter),
    Running(297, nullptr, nullptr, &Weapon_Holster_Exit, nullptr),
    Running(298, nullptr, nullptr, &Weapon_HolsterSelected_Exit, nullptr),
    Running(299, &Weapon_WantBow_Enter, &Weapon_WantBow_Enter, &Weapon_WantBow_Exit, nullptr),
    Running(300, &Weapon_BowIfEmpty_Enter, &Weapon_BowIfEmpty_Enter, &Weapon_BowIfEmpty_Exit, nullptr),
    Running(303, nullptr, nullptr, &Weapon_RestoreSlot_Exit, nullptr),
    Running(307, &Weapon_RefreshSlot_Enter, &Weapon_RefreshSlot_Enter, &Weapon_RefreshSlot_Exit, nullptr),
    EnterOnly(309, &Weapon_TellPortable_Enter),
    EnterOnly(321, &Weapon_FindWithAmmo_Enter),
    Running(289, nullptr, nullptr, &Weapon_FireHeld_Exit, &Weapon_FireHeld_Update),
    // The weapon in hand: its state flag, the HUD and equip notices, the spread, the bow's
    // draw and steady time, the presses, the hand loadouts, the inventory state timer, the
    // shown ammunition, the re-arm, where it hangs, the missing ammunition, the state's
    // animation on layer 1.
    Running(176, &Weapon_StateFlag_Enter, nullptr, &Weapon_StateFlag_Exit, nullptr),
    Running(286, &Weapon_NotifyFirstHand_Enter, &Weapon_NotifyFirstHand_Enter, &Weapon_ClearHud_Exit, nullptr),
    Running(287, &Weapon_NotifySecondHand_Enter, &Weapon_NotifySecondHand_Enter, &Weapon_ClearHud_Exit, nullptr),
    UpdateOnly(288, &Weapon_ResetSpread_Update),
    Running(290, &Weapon_BowDraw_Enter, nullptr, &Weapon_BowDraw_Exit, nullptr),
    Running(291, &Weapon_BowSteady_Enter, nullptr, &Weapon_BowSteady_Exit, &Weapon_BowSteady_Update),
    Running(294, &Weapon_FirstPress_Enter, &Weapon_CountPress_Continue, nullptr, nullptr),
    UpdateOnly(301, &Weapon_HandLoadout_Update),
    Running(308, &Weapon_AimCarried_Enter, nullptr, &Weapon_AimCarried_Exit, nullptr),
    Running(311, &Weapon_InventoryTimer_Enter, &Weapon_InventoryTimer_Enter, nullptr, nullptr),
    Running(312, &Weapon_InventoryTimerKeep_Enter, &Weapon_InventoryTimerKeep_Enter, nullptr, nullptr),
    Running(314, &Weapon_ShowLoadedAmmo_Enter, &Weapon_ShowLoadedAmmo_Enter, nullptr, nullptr),
    Running(315, &Weapon_HideLoadedAmmo_Enter, &Weapon_HideLoadedAmmo_Enter, nullptr, nullptr),
    EnterOnly(316, &Weapon_Rearm_Enter),
    EnterOnly(319, &Weapon_AttachToAnimSet_Enter),
    EnterOnly(320, &Weapon_AttachToHolster_Enter),
    EnterOnly(324, &NoAmmo_Enter),
    Running(325, &Weapon_StateAnimation_Enter, &Weapon_StateAnimation_Enter, nullptr, nullptr),
    // The grapple: letting go, the grapple velocity's start and end, the first layer's speed.
    EnterOnly(127, &Grapple_Release_Enter),
    Running(146, &Grapple_Velocity_Enter, nullptr, &Grapple_Velocity_Exit, &Grapple_Velocity_Update),
    Running(150, nullptr, nullptr, &Grapple_FirstLayerSpeed_Exit, &GrappleClimb_RopeBlend_Update),
    EnterOnly(147, &Grapple_Target_Enter),
    Running(148, nullptr, nullptr, &Grapple_Reattach_Exit, nullptr),
    // The held-item aim blend.
    Running(11, &HeldItem_AimDirectionBlend_Enter, nullptr, nullptr, &HeldItem_AimDirectionBlend),
    // The inventory for a state, and the equipped slot activated.
    Running(304, &ReadyItemType_Enter, nullptr, &ReadyItemType_Exit, nullptr),
    EnterOnly(305, &UseItemType_Enter),
    EnterOnly(306, &ActivateEquipped_Enter),
    Running(322, &ReserveSlots_Enter, nullptr, &ReserveSlots_Exit, nullptr),
    // The advertisement she answers.
    Running(277, &Advertise_Run_Enter, nullptr, &Advertise_Run_Exit, &Advertise_Run_Update),
    {149, nullptr, nullptr, nullptr, &Grapple_AimYawPitchBlend_Update, &Grapple_AimYawPitchBlend_PreEnter, nullptr},
    // The vision mode.
    Running(124, &VisionMode_Begin, nullptr, &VisionMode_End, nullptr),
    kEndStatesShort,
};
constexpr OnSetHandlerRecord kController1OnSets[] = {
    // Combat and camera flags.
    {16, &CombatReadyFlag}, {608, &CombatPayloadFlag}, {445, &CombatHoldFlag}, {414, &CombatCameraFlag},
    {419, &CombatCameraFlag}, {455, &CombatCameraFlag}, {460, &CombatCameraFlag}, {421, &CombatCameraFlag},
    {429, &CombatCameraFlag}, {463, &CombatCameraFlag}, {418, &CombatCameraFlag}, {423, &CombatCameraFlag},
    {464, &CombatCameraFlag}, {466, &CombatCameraFlag}, {497, &CombatTimedRecord}, {15, &EntryByte},
    {345, &FacingReference}, {347, &FacingReference}, {87, &LimbSide}, {72, &GraphRequest},
    {17, &DefaultAnimation}, {61, &LayerWeight},
    // Her inventory's slots and items.
    {599, &SelectItem}, {600, &SelectItem}, {601, &SelectItemTypeOnSet}, {603, &EquipSlotProperty},
    {609, &ActivateSelectedSlot},
    {605, &ItemType8Mode}, {606, &PassToItemType15},
    // The grapple's state flag.
    {361, &Grapple_StateFlag1},
    // The held-item aim's pending side.
    {49, &HeldItem_ApplyPendingSide},
    kEndOnSets,
};
constexpr ConditionHandlerRecord kController1Conditions[] = {
    // Timing and heights: the time mark, the rise and fall, the melee target's distance.
    {5, 40, &Condition_TimeSinceMark}, {22, 2, &Condition_HeightAboveMark}, {21, 2, &Condition_FallHeight},
    {23, 2, &Condition_HeightRise}, {25, 2, &Condition_MeleeTargetDistance},
    // Buttons and analog controls.
    {31, 5, &Condition_ButtonDown}, {32, 5, &Condition_ButtonHeld}, {33, 5, &Condition_ButtonHeld},
    {36, 5, &Condition_ButtonChangedWithin}, {37, 5, &Condition_ButtonChangedWithin},
    {38, 5, &Condition_ButtonChangedWithin}, {39, 5, &Condition_ButtonChangedWithin},
    {41, 5, &Condition_AnalogRate}, {42, 5, &Condition_AnalogRate}, {43, 5, &Condition_AnalogRate},
    {44, 5, &Condition_AnalogRate}, {40, 5, &Condition_ButtonDownAlt}, {45, 5, &Condition_AnalogValue},
    {46, 5, &Condition_AnalogValue}, {47, 5, &Condition_AnalogValue}, {48, 5, &Condition_AnalogValue},
    {49, 5, &Condition_AnalogValue},
    // Stick directions: the speed band, on the leader controller.
    {79, 10, &Condition_StickSpeedBandLeader},
    // Player status.
    {342, 16, &Condition_PersistentFlag}, {202, 16, &Condition_NearlyStill}, {153, 16, &Condition_CombatMovementEdge},
    {567, 16, &Condition_AdrenalineState2}, {568, 16, &Condition_AdrenalineState1},
    {166, 16, &Condition_StateFlag3Edge}, {171, 16, &Condition_CombatFlag11}, {172, 16, &Condition_CombatTimerDone},
    {173, 16, &Condition_ThrowTimerDone}, {150, 16, &Condition_LinkedProjectileLost},
    {178, 16, &Condition_Property632}, {195, 16, &Condition_BodyAgainstNormal}, {156, 16, &Condition_SlopeSlide},
    {157, 16, &Condition_FrameCounterSign}, {154, 16, &Condition_SlotItemNotWeapon},
    {564, 16, &Condition_SlotChanging}, {565, 16, &Condition_SlotChangedNow}, {576, 16, &Condition_ItemType3},
    {192, 16, &Condition_Entry392Edge}, {575, 16, &Condition_AlwaysTrueEdge}, {570, 16, &Condition_PlayerStatusByte2},
    {571, 16, &Condition_InventoryTimerDone}, {573, 16, &Condition_CanFireCurrent},
    {577, 16, &Condition_WeaponTypeInRange}, {572, 16, &Condition_AlwaysFalseEdge},
    {344, 16, &Condition_TrackedHandleLive}, {160, 16, &Condition_RecentGravityHit},
    {194, 16, &Condition_ContactNormalSet},
    // Markup and traversal: entries 233 and 234 answer on the leader.
    {224, 17, &Condition_TargetMarkupFlags}, {233, 17, &Condition_ContactResultFlagsOfLeader},
    {234, 17, &Condition_SegmentFractionOfLeader},
    // Hold flags, multiplayer state and transition actions.
    {53, 6, &Condition_HoldFlagEdge}, {70, 6, &Condition_AnyHoldFlagEdge}, {58, 6, &Condition_AllAllow25},
    {345, 63, &Condition_Entry391Equals}, {656, 69, &Condition_ReviveComplete}, {660, 69, &Condition_Entry676Set},
    {655, 69, &Condition_HasReviveCandidate}, {601, 71, &Condition_DropCarriedPortable},
    {602, 71, &Condition_DropCarriedPortable}, {603, 71, &Condition_DropSecondPortable},
    {607, 71, &Condition_ReapplySelection}, {608, 2, &Condition_TimedAnimCommand},
    // The variable conditions.
    Condition(343, &Condition_NonInteractive),
    // The shared-set conditions on her game flag, elements and inventory.
    Condition(149, &Condition_GameFlagBit1), Condition(151, &Condition_GameFlagBit1),
    Condition(497, &Condition_ElementActive), Condition(498, &Condition_ElementValueAtMost),
    Condition(499, &Condition_ElementMassAtLeast), Condition(500, &Condition_ElementKind),
    Condition(555, &Condition_InventoryCanUseItem), Condition(556, &Condition_InventoryFindsItem),
    Condition(557, &Condition_InventoryItemStowed), Condition(566, &Condition_InventoryHandleFree),
    // Combat, weapon slots and traits.
    {554, 47, &Condition_SenseTarget0Live}, {368, 47, &Condition_CombatFlag10}, {377, 47, &Condition_CombatFlag23},
    {369, 47, &Condition_Controller1Property456}, {353, 47, &Condition_Controller0Entry450},
    {381, 47, &Condition_Controller0Entry466}, {547, 47, &Condition_AllAllow418}, {548, 47, &Condition_AllAllow423},
    {392, 47, &Condition_CombatFlag5}, {640, 47, &Condition_CombatWord2Bit0}, {218, 47, &Condition_CombatSelector},
    {222, 47, &Condition_CombatByte}, {550, 47, &Condition_SenseTargetLive}, {466, 47, &Condition_Control160Pressed},
    {559, 50, &Condition_FlaggedItem}, {560, 50, &Condition_FlaggedItem}, {561, 50, &Condition_FlaggedItem},
    {562, 50, &Condition_SelectedSlot}, {651, 64, &Condition_HasTrait}, {127, 54, &Condition_VehicleState},
    {549, 47, &Condition_CombatStateWord}, {552, 47, &Condition_MeleeHeightBand},
    {553, 47, &Condition_MeleeTargetSeen}, {464, 47, &Condition_FrameEntryBalanced},
    {465, 47, &Condition_FrameEntrySourceFlag}, {473, 47, &Condition_PlayerStampElapsed},
    {449, 47, &Condition_NoReactionBlock},
    // Executions.
    {396, 47, &Condition_CanExecuteTarget}, {397, 47, &Condition_ChargedKillTarget},
    // The grapple, its rope and her grapple fields.
    Condition(278, &Grapple_IsOut), Condition(279, &Grapple_IsAttached), Condition(280, &Grapple_RopeFlag2),
    Condition(283, &Grapple_ActivityFlag10), Condition(285, &Grapple_HasFirstTarget),
    Condition(301, &Grapple_RopeChangedSinceStamp), Condition(303, &Grapple_StateFlag4),
    Condition(309, &Grapple_SideClass), Condition(308, &Grapple_LateralClass),
    Condition(316, &Grapple_IsWithinLengthLimit1), Condition(317, &Grapple_IsBeyondLengthLimit2),
    // Forced interactions and the advertisement she answers.
    Condition(517, &ForceInteract_IsEndValid), Condition(513, &ForceInteract_Commit),
    Condition(514, &ForceInteract_IsReplicatedProfile), Condition(515, &ForceInteract_IsFinished),
    Condition(19, &ForceInteract_HasCooledDown), Condition(518, &Advertise_SelectEntry),
    // The portable object she carries.
    Condition(532, &Carry_HasPortable), Condition(533, &Carry_IsPortableKind2),
    Condition(536, &Carry_IsHeldPathClear), Condition(538, &Carry_HasPortableFlag), Condition(539, &Carry_IsWeapon),
    Condition(540, &Carry_IsItemType3Weapon),
    // Controller 0's entry 237 for the control she hangs under; her senses and combat record.
    Condition(237, &Condition_LeaderEntry237), Condition(356, &Condition_DodgeWindowOpen),
    Condition(379, &Condition_AllControllersAgreeEdge), Condition(394, &Condition_TargetSeizeFlag),
    Condition(370, &Condition_TargetPointSide), Condition(380, &Condition_TargetPointSide),
    Condition(29, &Condition_InFrontOfSenseTarget),
    // The slope of her contact; her water.
    Condition(256, &Condition_ContactSlope), Condition(257, &Condition_ContactSlope),
    Condition(258, &Condition_ContactSlope), Condition(327, &Condition_WaterLevelByDepthB),
    Condition(330, &Condition_WaterLevelByBothDepths),
    // Her weapon, its loadouts and ammunition, and her inventory's items.
    Condition(423, &Condition_WeaponItemState), Condition(425, &Condition_WeaponItemState),
    Condition(427, &Condition_WeaponItemState), Condition(431, &Condition_WeaponItemState),
    Condition(432, &Condition_WeaponItemState), Condition(433, &Condition_WeaponItemState),
    Condition(434, &Condition_WeaponItemState), Condition(435, &Condition_WeaponItemState),
    Condition(436, &Condition_WeaponItemState), Condition(438, &Condition_WeaponItemState),
    Condition(440, &Condition_WeaponItemState), Condition(446, &Condition_WeaponItemState),
    Condition(447, &Condition_WeaponItemState), Condition(448, &Condition_WeaponItemState),
    Condition(442, &Condition_WeaponLoadoutMode), Condition(443, &Condition_WeaponLoadoutMode),
    Condition(444, &Condition_WeaponLoadoutMode), Condition(445, &Condition_WeaponHasSecondLoadout),
    Condition(558, &Condition_CurrentItemClass), Condition(578, &Condition_ItemType8Ready),
    Condition(579, &Condition_ItemType8Burning), Condition(355, &Condition_EquippedWeaponReady),
    Condition(569, &Condition_NoWeaponOfEquippedType), Condition(574, &Condition_RunDryAlternative),
    Condition(612, &Condition_NextUsableLoadout), Condition(671, &Condition_SelectedLoadoutIs),
    Condition(672, &Condition_SelectedLoadoutInUse),
    // Her controllers' agreement and what she carries.
    Condition(349, &ControllersAllow_Property), Condition(350, &ControllersAllow_Property),
    Condition(351, &ControllersAllow_Property), Condition(352, &ControllersAllow_Property),
    Condition(354, &ControllersAllow_Property), Condition(371, &ControllersAllow_Property),
    Condition(372, &ControllersAllow_Property), Condition(375, &ControllersAllow_Property),
    Condition(376, &ControllersAllow_Property), Condition(471, &ControllersAllow_Property),
    Condition(529, &Carry_Any), Condition(530, &Carry_First), Condition(531, &Carry_Second),
    Condition(534, &Carry_Property), Condition(535, &Carry_Property), Condition(543, &Carry_Property),
    Condition(544, &Carry_Property), Condition(542, &Carry_Query), Condition(537, &Carry_Query),
    Condition(541, &Carry_Query), Condition(545, &Carry_NegateOnly),
    kEndConditions,
};

// --- Controller 2: the camera-side activities and flags -------------------------------------
constexpr StateHandlerRecord kController2States[] = {
    // The camera recoil of her shots and its recovery.
    Running(177, &CameraRecoil_Kick, &CameraRecoil_Kick, &CameraRecoil_Reset, &CameraRecoil_Update),
    UpdateOnly(178, &CameraRecoil_Recover),
    kEndStatesShort,
};
constexpr OnSetHandlerRecord kController2OnSets[] = {
    {419, &CombatCameraFlag}, {433, &CombatCameraFlag}, {434, &CombatCameraFlag}, {432, kStoreOnly},
    {435, kStoreOnly}, {437, kStoreOnly}, {444, kStoreOnly}, kEndOnSets,
};
constexpr ConditionHandlerRecord kController2Conditions[] = {
    {31, 5, &Condition_ButtonDown}, {153, 16, &Condition_CombatMovementEdge}, {166, 16, &Condition_StateFlag3Edge},
    Condition(349, &ControllersAllow_Property),
    Condition(350, &ControllersAllow_Property), Condition(366, &Condition_AllControllersAgreeEdge), Condition(367, &Condition_PartnerUnfriendlyNpc), Condition(372, &ControllersAllow_Property),
    {377, 47, &Condition_CombatFlag23}, Condition(468, &Condition_CombatStatusWordSet), {547, 47, &Condition_AllAllow418},
    {548, 47, &Condition_AllAllow423}, {549, 47, &Condition_CombatStateWord}, kEndConditions,
};

// --- Controller 3: a follower's activities and the shoulder camera --------------------------
constexpr StateHandlerRecord kController3States[] = {
    Running(336, kNothing, kNothing, kNothing, kNothing),
    Running(181, &CombatCameraMode_Select, &CombatCameraMode_Select, &CombatCameraMode_Exit, nullptr),
    UpdateOnly(180, kNothing),
    EnterOnly(98, &BlendWeight_Enter),
    kEndStatesShort,
};
constexpr OnSetHandlerRecord kController3OnSets[] = {
    {439, &CombatCameraFlag}, {438, kStoreOnly}, {440, kStoreOnly}, {442, kStoreOnly},
    {443, kStoreOnly}, {449, kStoreOnly}, kEndOnSets,
};
constexpr ConditionHandlerRecord kController3Conditions[] = {
    {31, 5, &Condition_ButtonDown}, {91, 10, &Condition_CameraFromFacing}, {150, 16, &Condition_LinkedProjectileLost},
    {153, 16, &Condition_CombatMovementEdge}, {166, 16, &Condition_StateFlag3Edge},
    {231, 17, &Condition_CoverMarkupFlagSet}, Condition(324, &Condition_WaterLevelByDepthB),
    Condition(325, &Condition_WaterLevelByDepthB), Condition(326, &Condition_WaterLevelByDepthB),
    Condition(329, &Condition_WaterLevelByBothDepths), Condition(330, &Condition_WaterLevelByBothDepths), Condition(358, &Condition_CurrentWeaponFlagA),
    Condition(359, &Condition_CurrentWeaponFlagB), Condition(360, &Condition_AllControllersAgreeEdge),
    Condition(361, &Condition_AllControllersAgreeEdge), Condition(362, &Condition_AllControllersAgreeEdge),
    Condition(364, &Condition_AllControllersAgreeEdge), Condition(376, &ControllersAllow_Property),
    Condition(467, &Condition_HostileBeyondCandidate), {472, 47, &Condition_CoverRun},
    {547, 47, &Condition_AllAllow418}, {548, 47, &Condition_AllAllow423}, {549, 47, &Condition_CombatStateWord},
    Condition(558, &Condition_CurrentItemClass), {564, 16, &Condition_SlotChanging}, Condition(615, &Condition_VariableBool),
    Condition(616, &Condition_VariableNearlyEqual), Condition(617, &Condition_VariableGreater),
    Condition(618, &Condition_VariableAtLeast), Condition(619, &Condition_VariableSymbolEquals),
    Condition(643, &Condition_ControllerFlagByte), Condition(644, &Condition_ControllerFlagByte), {673, 53, &Condition_CameraCategoryEnabled},
    kEndConditions,
};

constexpr HandlerSetLists kLists[kPlayerControllerSets] = {
    {kController0States, kController0OnSets, kController0Conditions},
    {kController1States, kController1OnSets, kController1Conditions},
    {kController2States, kController2OnSets, kController2Conditions},
    {kController3States, kController3OnSets, kController3Conditions},
};

template <class Record>
uint32_t CountUntilEnd(const Record* list) {
  uint32_t n = 0;
  while (list != nullptr && list[n].id != 0) ++n;
  return n;
}

}  // namespace player_handler_lists

HandlerRecordCounts CountHandlerRecords(const HandlerSetLists& lists) {
  using player_handler_lists::CountUntilEnd;
  return {CountUntilEnd(lists.states), CountUntilEnd(lists.onSets), CountUntilEnd(lists.conditions)};
}

const HandlerSetLists& PlayerHandlerLists(uint32_t controller) {
  return player_handler_lists::kLists[std::min(controller, kPlayerControllerSets - 1)];
}

}  // namespace zyn
