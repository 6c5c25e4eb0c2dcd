#pragma once
// The multiplayer states around the death fade: spawning on a friend (356), the kill report
// (357), the forced death (363), being downed, revived and respawned (234 to 240, 244), carried
// (241 to 243), the follow object (99) and the execution reset (360). Most of them act only on
// the authoritative side; a remote copy skips the local-only parts.
//
//   Running(356, &SpawnOnFriend_Enter, nullptr, &SpawnOnFriend_Exit, &SpawnOnFriend_Update)

namespace zyn {

class Instance;
class Player;
class StateControl;

namespace PlayerMp {
/// Announces whether she may spawn on her friend, when forced or when that changed.
void UpdateSpawnOnFriendNotice(Player& player, bool force);
/// The instance system's death trigger: the death fade's Update while it runs, else its Enter,
/// on her controller 0.
void OnDeathTrigger(Instance& instance);
/// The instance system's check of her each frame: a game instance (object flag 0x10) whose
/// rules component counts fewer than 1 life gets the death trigger.
void StepDeathTrigger(Instance& instance);
}  // namespace PlayerMp

/// Entry 356 (controller 0): spawning on a friend.
void SpawnOnFriend_Enter(StateControl* ctx);
void SpawnOnFriend_Update(StateControl* ctx);
void SpawnOnFriend_Exit(StateControl* ctx);
/// Entry 357, Enter: the host reports a kill by a player's damage of type 40 or 41.
void KillReport_Enter(StateControl* ctx);
/// Entry 363, Update: the host kills her outright.
void ForcedDeath_Update(StateControl* ctx);
/// Entry 234, Enter and Exit: downed (the point to look at), and the revive position.
void Incapacitated_Enter(StateControl* ctx);
void Incapacitated_Exit(StateControl* ctx);
/// Entry 235, Enter: her reviver stored on her network object.
void Reviver_Enter(StateControl* ctx);
/// Entry 236, Enter and Exit: the rules hear she is downed; the reviver is cleared.
void Downed_Enter(StateControl* ctx);
void Downed_Exit(StateControl* ctx);
/// Entry 238: death pending, the spawn menu on button 531, and the clean-up.
void DeathPending_Enter(StateControl* ctx);
void DeathPending_Update(StateControl* ctx);
void DeathPending_Exit(StateControl* ctx);
/// Entry 239, Enter: the respawn.
void Respawn_Enter(StateControl* ctx);
/// Entry 240, Exit: the follow object, the carried word and her opacity reset.
void RespawnFollowReset_Exit(StateControl* ctx);
/// Entry 241, Enter (controller 1): the carried player stored on her network object.
void CarryLink_Enter(StateControl* ctx);
/// Entries 242 Enter and 243 Exit (controller 1): the carried player released.
void CarryRelease(StateControl* ctx);
/// Entry 244, Enter: the network spawn transform.
void NetSpawnTransform_Enter(StateControl* ctx);
/// Entry 99: the follow object tracks her from the third step on.
void FollowPosition_Update(StateControl* ctx);
void FollowPosition_Exit(StateControl* ctx);
/// Entry 360, Exit (controllers 0 and 1): the execution state and the grab target cleared.
void ExecutionReset_Exit(StateControl* ctx);

}  // namespace zyn
