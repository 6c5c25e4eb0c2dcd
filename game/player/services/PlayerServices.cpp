#include "game/player/Player.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "game/player/traversal/search/PlayerJumpTargeting.h"
#include "game/player/services/PlayerAnimationService.h"
#include "game/player/services/presentation/PlayerAppearanceService.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/player/services/camera/PlayerCameraService.h"
#include "game/player/services/presentation/PlayerEffectService.h"
#include "game/player/services/input/PlayerFrameShell.h"
#include "game/player/services/presentation/PlayerHudService.h"
#include "game/player/services/input/PlayerInputControls.h"
#include "game/player/services/input/PlayerTimeScale.h"
#include "game/player/services/presentation/PlayerInjuryHud.h"
#include "game/player/services/presentation/PlayerOutfitShell.h"
#include "game/player/services/world/MarkupContactProbes.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/services/camera/PlayerLookWorld.h"
#include "game/player/services/world/PlayerPhysicsWorld.h"
#include "engine/instance/Instance.h"
#include "game/player/profile/ProfilePlayerInfoServices.h"
#include "game/player/services/world/MarkupLinkPrediction.h"
#include "game/player/services/objects/HeldItemInteractions.h"
#include "game/player/services/network/MeleeNetwork.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/services/presentation/PlayerGrabPromptService.h"
#include "game/player/services/network/PlayerLinkNetwork.h"
#include "game/player/services/world/PlayerMarkupReads.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/network/PlayerSessionService.h"
#include "game/player/services/presentation/PlayerPromptService.h"
#include "game/player/services/PlayerResponsibleService.h"
#include "game/player/services/presentation/PlayerSoundService.h"
#include "game/player/services/presentation/CollectibleSoundService.h"
#include "game/player/services/PlayerSpawnService.h"
#include "game/player/services/reads/PlayerStatusReads.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/services/network/TraitGainServices.h"
#include "game/player/services/TransitionQueue.h"
#include "game/player/statecontrol/PlayerStateControlOwner.h"
#include "game/player/traversal/search/TraversalSearch.h"
#include "game/player/services/objects/MeleeSeizeAlarm.h"
#include "game/player/services/world/AnimTraversalTests.h"
#include "game/player/services/objects/SeizeServices.h"
#include "game/player/services/reads/PlayerVehicleReads.h"
#include "game/player/handlers/locomotion/VehicleRiding.h"
#include "game/player/services/world/PlayerCoverWorld.h"
#include "game/player/services/camera/PlayerAimClipWorld.h"
#include "game/player/services/world/PlayerTraversalTargets.h"
#include "game/player/traversal/targets/LedgeTraversalTargets.h"
#include "game/player/services/camera/PlayerTwistRig.h"
#include "game/player/services/world/PlayerWorldGravity.h"
#include "game/player/services/world/PushPullHooks.h"
#include "game/player/services/reads/CombatConditionHooks.h"
#include "game/player/services/input/PlayerControlInput.h"
#include "game/player/services/network/PlayerMatchServices.h"
#include "game/player/services/network/PlayerRespawnNetwork.h"
#include "game/player/services/network/PlayerMpServices.h"
#include "game/player/services/camera/PlayerRecoilRig.h"
#include "game/player/services/presentation/PlayerWeaponHud.h"
#include "game/player/services/reads/PlayerGraphWorld.h"

namespace zyn {

ServiceSlot<StateControlOwner>& StateControlOwnerSlot() {
  static PlayerStateControlOwner player;
  static ServiceSlot<StateControlOwner> slot(player, ServiceDefault::kReal);
  return slot;
}

ServiceSlot<PlayerCameraService>& PlayerCameraServiceSlot() {
  static LeastPlayerCameraService least;
  static ServiceSlot<PlayerCameraService> slot(least);
  return slot;
}

ServiceSlot<TraitGainServices>& TraitGainServicesSlot() {
  static LeastTraitGainServices least;
  static ServiceSlot<TraitGainServices> slot(least);
  return slot;
}

ServiceSlot<PlayerInfoServices>& PlayerInfoServicesSlot() {
  static ProfilePlayerInfoServices profiles;
  static ServiceSlot<PlayerInfoServices> slot(profiles, ServiceDefault::kReal);
  return slot;
}

ServiceSlot<PlayerLinkNetwork>& PlayerLinkNetworkSlot() {
  static LeastPlayerLinkNetwork least;
  static ServiceSlot<PlayerLinkNetwork> slot(least);
  return slot;
}

ServiceSlot<MarkupLinkPrediction>& MarkupLinkPredictionSlot() {
  // The traversal target search, with its candidate lists allocated once here.
  static MarkupPrediction search;
  static ServiceSlot<MarkupLinkPrediction> slot(search, ServiceDefault::kReal);
  return slot;
}

ServiceSlot<PlayerPromptService>& PlayerPromptServiceSlot() {
  static LeastPlayerPromptService least;
  static ServiceSlot<PlayerPromptService> slot(least);
  return slot;
}

ServiceSlot<PlayerInputControls>& PlayerInputControlsSlot() {
  static LeastPlayerInputControls least;
  static ServiceSlot<PlayerInputControls> slot(least);
  return slot;
}

ServiceSlot<PlayerTimeScale>& PlayerTimeScaleSlot() {
  static LeastPlayerTimeScale least;
  static ServiceSlot<PlayerTimeScale> slot(least);
  return slot;
}

ServiceSlot<PlayerHudService>& PlayerHudServiceSlot() {
  static LeastPlayerHudService least;
  static ServiceSlot<PlayerHudService> slot(least);
  return slot;
}

ServiceSlot<PlayerResponsibleService>& PlayerResponsibleServiceSlot() {
  static LeastPlayerResponsibleService least;
  static ServiceSlot<PlayerResponsibleService> slot(least);
  return slot;
}

ServiceSlot<CollectibleSoundService>& CollectibleSoundServiceSlot() {
  static LeastCollectibleSoundService least;
  static ServiceSlot<CollectibleSoundService> slot(least);
  return slot;
}

ServiceSlot<PlayerInjuryHud>& PlayerInjuryHudSlot() {
  static LeastPlayerInjuryHud least;
  static ServiceSlot<PlayerInjuryHud> slot(least);
  return slot;
}

ServiceSlot<PlayerOutfitShell>& PlayerOutfitShellSlot() {
  static LeastPlayerOutfitShell least;
  static ServiceSlot<PlayerOutfitShell> slot(least);
  return slot;
}

ServiceSlot<PlayerSoundService>& PlayerSoundServiceSlot() {
  static LeastPlayerSoundService least;
  static ServiceSlot<PlayerSoundService> slot(least);
  return slot;
}

ServiceSlot<PlayerSpawnService>& PlayerSpawnServiceSlot() {
  static LeastPlayerSpawnService least;
  static ServiceSlot<PlayerSpawnService> slot(least);
  return slot;
}

ServiceSlot<PlayerAppearanceService>& PlayerAppearanceServiceSlot() {
  static LeastPlayerAppearanceService least;
  static ServiceSlot<PlayerAppearanceService> slot(least);
  return slot;
}

ServiceSlot<PlayerEffectService>& PlayerEffectServiceSlot() {
  static LeastPlayerEffectService least;
  static ServiceSlot<PlayerEffectService> slot(least);
  return slot;
}

ServiceSlot<PlayerJumpSearch>& PlayerJumpSearchSlot() {
  static PlayerJumpTargeting targeting;
  static ServiceSlot<PlayerJumpSearch> slot(targeting, ServiceDefault::kReal);
  return slot;
}

ServiceSlot<TransitionQueue>& TransitionQueueSlot() {
  static LeastTransitionQueue least;
  static ServiceSlot<TransitionQueue> slot(least);
  return slot;
}

ServiceSlot<PlayerFrameShell>& PlayerFrameShellSlot() {
  static LeastPlayerFrameShell least;
  static ServiceSlot<PlayerFrameShell> slot(least);
  return slot;
}

ServiceSlot<PlayerNetwork>& PlayerNetworkSlot() {
  static LeastPlayerNetwork least;
  static ServiceSlot<PlayerNetwork> slot(least);
  return slot;
}

ServiceSlot<PlayerSessionService>& PlayerSessionServiceSlot() {
  static LeastPlayerSessionService least;
  static ServiceSlot<PlayerSessionService> slot(least);
  return slot;
}

ServiceSlot<PlayerAnimationService>& PlayerAnimationServiceSlot() {
  static LeastPlayerAnimationService least;
  static ServiceSlot<PlayerAnimationService> slot(least);
  return slot;
}


// The locomotion activities' camera reads and world.
ServiceSlot<PlayerCameraReads>& PlayerCameraReadsSlot() {
  static LeastPlayerCameraReads least;
  static ServiceSlot<PlayerCameraReads> slot(least);
  return slot;
}

ServiceSlot<MarkupContactProbes>& MarkupContactProbesSlot() {
  static LeastMarkupContactProbes least;
  static ServiceSlot<MarkupContactProbes> slot(least);
  return slot;
}

ServiceSlot<PlayerLocomotionWorld>& PlayerLocomotionWorldSlot() {
  static LeastPlayerLocomotionWorld least;
  static ServiceSlot<PlayerLocomotionWorld> slot(least);
  return slot;
}

// The physics activities' hits, water, buttons and fall rule.
bool LeastPlayerPhysicsWorld::ApplyFallDamage(Instance& player, float height, float offset, float scale) {
  Player* owner = Player::Of(&player);
  return owner != nullptr && owner->ApplyFallDamage(height, offset, scale);
}

Vector3 LeastPlayerPhysicsWorld::ProxyVelocity(Instance& player) {
  Vector3 v;
  player.GetVelocity(v);
  return v;
}

ServiceSlot<PlayerPhysicsWorld>& PlayerPhysicsWorldSlot() {
  static LeastPlayerPhysicsWorld least;
  static ServiceSlot<PlayerPhysicsWorld> slot(least);
  return slot;
}

// The melee code's NPC side: no NPC until the NPC behaviour installs its own.
ServiceSlot<MeleeNpcs>& MeleeNpcsSlot() {
  static LeastMeleeNpcs least;
  static ServiceSlot<MeleeNpcs> slot(least);
  return slot;
}

ServiceSlot<MeleeNetwork>& MeleeNetworkSlot() {
  static LeastMeleeNetwork least;
  static ServiceSlot<MeleeNetwork> slot(least);
  return slot;
}

// The status conditions' reads of what the player does not keep yet.
ServiceSlot<PlayerStatusReads>& PlayerStatusReadsSlot() {
  static LeastPlayerStatusReads least;
  static ServiceSlot<PlayerStatusReads> slot(least);
  return slot;
}

// The markup conditions' reads of markup data the markup layer does not keep yet.
ServiceSlot<PlayerMarkupReads>& PlayerMarkupReadsSlot() {
  static LeastPlayerMarkupReads least;
  static ServiceSlot<PlayerMarkupReads> slot(least);
  return slot;
}

// The multiplayer, limb-lock and action conditions' hooks.
ServiceSlot<PlayerConditionHooks>& PlayerConditionHooksSlot() {
  static LeastPlayerConditionHooks least;
  static ServiceSlot<PlayerConditionHooks> slot(least);
  return slot;
}

// The melee seize's alarm entry, until the seize code answers it.
ServiceSlot<MeleeSeizeAlarm>& MeleeSeizeAlarmSlot() {
  static LeastMeleeSeizeAlarm least;
  static ServiceSlot<MeleeSeizeAlarm> slot(least);
  return slot;
}

// The traversal tests her animation programs ask, until the traversal layer answers them.
ServiceSlot<AnimTraversalTests>& AnimTraversalTestsSlot() {
  static LeastAnimTraversalTests least;
  static ServiceSlot<AnimTraversalTests> slot(least);
  return slot;
}

// The seize's replicated seize objects, network time and rumble stop.
ServiceSlot<SeizeServices>& SeizeServicesSlot() {
  static LeastSeizeServices least;
  static ServiceSlot<SeizeServices> slot(least);
  return slot;
}

// The shared-set conditions' interaction manager: no held item may be used until it is built.
ServiceSlot<HeldItemInteractions>& HeldItemInteractionsSlot() {
  static LeastHeldItemInteractions least;
  static ServiceSlot<HeldItemInteractions> slot(least);
  return slot;
}

// The ledge-grab timing prompt and the difficulty's grab window.
ServiceSlot<PlayerGrabPromptService>& PlayerGrabPromptServiceSlot() {
  static LeastPlayerGrabPromptService least;
  static ServiceSlot<PlayerGrabPromptService> slot(least);
  return slot;
}

// The riding conditions' reads of the vehicle her ride link names.
ServiceSlot<PlayerVehicleReads>& PlayerVehicleReadsSlot() {
  static RiddenVehicleReads game;
  static ServiceSlot<PlayerVehicleReads> slot(game, ServiceDefault::kReal);
  return slot;
}

// The cover activity's hands, replicated flags and corner elements.
ServiceSlot<PlayerCoverWorld>& PlayerCoverWorldSlot() {
  static LeastPlayerCoverWorld least;
  static ServiceSlot<PlayerCoverWorld> slot(least);
  return slot;
}

// The weapon clipping's weapon data, camera angle and character test.
ServiceSlot<PlayerAimClipWorld>& PlayerAimClipWorldSlot() {
  static LeastPlayerAimClipWorld least;
  static ServiceSlot<PlayerAimClipWorld> slot(least);
  return slot;
}

// The head and aim twist's animation side.
ServiceSlot<PlayerTwistRig>& PlayerTwistRigSlot() {
  static LeastPlayerTwistRig least;
  static ServiceSlot<PlayerTwistRig> slot(least);
  return slot;
}

// The scripted look-at's and the enemy turn's camera, damage credit, individuals and sight.
ServiceSlot<PlayerLookWorld>& PlayerLookWorldSlot() {
  static LeastPlayerLookWorld least;
  static ServiceSlot<PlayerLookWorld> slot(least);
  return slot;
}

// The traversal animation, ledge, edge and approach targets of the movement-input frame.
ServiceSlot<PlayerTraversalTargets>& PlayerTraversalTargetsSlot() {
  static LedgeTraversalTargets ledge;
  static ServiceSlot<PlayerTraversalTargets> slot(ledge, ServiceDefault::kReal);
  return slot;
}

// The slope angles' gravity of the collision world.
ServiceSlot<PlayerWorldGravity>& PlayerWorldGravitySlot() {
  static LeastPlayerWorldGravity least;
  static ServiceSlot<PlayerWorldGravity> slot(least);
  return slot;
}

// The rope release's and the seize sync's replicated player, seized character and NPC turn.
ServiceSlot<PushPullHooks>& PushPullHooksSlot() {
  static LeastPushPullHooks least;
  static ServiceSlot<PushPullHooks> slot(least);
  return slot;
}

// The combat conditions' network player rules.
ServiceSlot<CombatConditionHooks>& CombatConditionHooksSlot() {
  static LeastCombatConditionHooks least;
  static ServiceSlot<CombatConditionHooks> slot(least);
  return slot;
}

// The control input each player is made with.
ServiceSlot<ControlInputMaker>& ControlInputMakerSlot() {
  static LeastControlInputMaker least;
  static ServiceSlot<ControlInputMaker> slot(least);
  return slot;
}

// The respawn fade-in's replicated player, rules and renderer, and the wall touch's elements.
ServiceSlot<PlayerRespawnNetwork>& PlayerRespawnNetworkSlot() {
  static LeastPlayerRespawnNetwork least;
  static ServiceSlot<PlayerRespawnNetwork> slot(least);
  return slot;
}

ServiceSlot<PlayerMatchServices>& PlayerMatchServicesSlot() {
  static LeastPlayerMatchServices least;
  static ServiceSlot<PlayerMatchServices> slot(least);
  return slot;
}

// The downed, carried and spawn-on-friend states' replicated player, rules, HUD and instance.
ServiceSlot<PlayerMpServices>& PlayerMpServicesSlot() {
  static LeastPlayerMpServices least;
  static ServiceSlot<PlayerMpServices> slot(least);
  return slot;
}

// The camera recoil's camera angles, aim sample and aim bone.
ServiceSlot<PlayerRecoilRig>& PlayerRecoilRigSlot() {
  static LeastPlayerRecoilRig least;
  static ServiceSlot<PlayerRecoilRig> slot(least);
  return slot;
}

// The weapon states' HUD values.
ServiceSlot<PlayerWeaponHud>& PlayerWeaponHudSlot() {
  static LeastPlayerWeaponHud least;
  static ServiceSlot<PlayerWeaponHud> slot(least);
  return slot;
}

ServiceSlot<PlayerGraphWorld>& PlayerGraphWorldSlot() {
  static LeastPlayerGraphWorld least;
  static ServiceSlot<PlayerGraphWorld> slot(least);
  return slot;
}

}  // namespace zyn
