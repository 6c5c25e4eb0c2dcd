/*
 * Drives one melee attack through a character's state. Enter takes an attack, empties the
 * attacker's hit memory, begins the lunge and stamps the start time. Update converts the time
 * since that stamp into a frame number and compares it with the attack's frame windows for
 * collision, sweeps, chaining and holding. Exit switches the collision off and drops the current
 * attack, and a continued state either keeps its attack or runs Exit and then Enter. The steps
 * share the state control's melee work area, while Update and Exit look the attack up again on the
 * owner, so it has to stay current between them.
 */
#include "game/player/melee/MeleeAttackActivity.h"

#include "engine/core/Ptr32.h"
#include "engine/core/math/Angles.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/parts/PrimitiveSwitches.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeAttackTree.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/MeleeCollision.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/MeleeLunge.h"
#include "game/player/melee/MeleeSweep.h"
#include "game/player/services/network/MeleeNetwork.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {
constexpr float kSteerRadiansPerDegree = 0.017453292f;
/// Steer modes that let the player turn her hits.
constexpr int32_t kSteerModes[] = {2, 3};
/// The stick magnitude above which a player steers.
constexpr float kSteerStickMagnitude = 0.001f;

void SetBoolVariable(Instance& character, uint16_t symbol, bool on) {
  // Symbol 0 names no variable.
  if (symbol != 0) VariableRef(character, Symbol::FromId(symbol)).SetBool(on ? 1 : 0);
}

/// The player's side of the lunge's start: her current attack toward her melee target,
/// placed now when her combat byte asks for it.
void BeginPlayerAttackLunge(Instance& player, const Player& record, const MeleeAttack* attack) {
  // Without a target the lunge is given the player's own position.
  Instance* target = GetMeleeTarget(&player);
  const bool placeNow = record.combat != nullptr && (record.combat->combatByte & PlayerCombat::kPlaceLungeAtStart) != 0;
  BeginAttackLunge(&player, attack, target, target != nullptr ? target->position : player.position, placeNow);
}

/// Steps 2 of the Enter: the attack a remote player replicates, or the state's choice
/// (published for a player with a replicated player object). False when no attack may start.
const MeleeAttack* TakeAttack(StateControl& control, Instance& owner) {
  MeleeNetwork& network = GetMeleeNetwork();
  const bool player = MeleePlayerOf(&owner) != nullptr;
  // An online player this machine does not master makes no choice of its own. The replicated
  // attack is also stored as the current one, since Update and Exit find it there.
  if (player && !GetPlayerNetwork().IsOffline() && !owner.IsNetMaster()) {
    if (!GetPlayerNetwork().HasNetPlayer(owner)) return nullptr;
    const MeleeAttack* attack = network.ReplicatedAttack(owner);
    SetCurrentMeleeAttack(&owner, attack);
    return attack;
  }
  const MeleeAttack* attack = ChooseStateAttack(&control);
  if (player && GetPlayerNetwork().HasNetPlayer(owner)) {
    uint32_t count = 0;
    const MeleeAttack* table = PlayerAttackTable(&owner, &count);
    // The attack is published as its index in the player's table. One that is not an element of
    // that table, or a null one, gives -1 and is not published.
    const int32_t index = AttackTableIndex(table, count, attack);
    if (index >= 0) network.PublishMeleeMove(owner, index, GetMeleeTarget(&owner));
  }
  return attack;
}

/// Turns the hit direction each victim keeps from this player toward the stick, by at most the
/// attack's steer limits (degrees: the widest turn one way, then the other).
void SteerHitDirections(Instance& owner, Player& player, const MeleeAttack& attack) {
  if (!(ReadControl(owner, kControlStickMagnitude).value > kSteerStickMagnitude)) return;
  if (player.combat == nullptr || player.combat->currentAttack == nullptr) return;
  const float stickHeading = HeadingOf(ReadControl(owner, kControlMoveDirection).direction);
  // Limits of 30 and 45 allow turns from -30 to +45 degrees: a stick 60 degrees round turns the
  // hit by 45, one at -20 by the full -20.
  const float lowest = -attack.steerLimits[0] * kSteerRadiansPerDegree;
  const float highest = attack.steerLimits[1] * kSteerRadiansPerDegree;
  const InstanceHandle self = HandleOf(&owner);
  const MeleeHitMemory& memory = player.melee.hitMemory;
  for (uint32_t i = 0; i < memory.Slots(); ++i) {
    HealthComponent* health = FindHealthComponent(GetInstance(memory.Victim(i)));
    // A victim whose latest damage came from another source keeps its direction.
    if (health == nullptr || health->lastDamage.source != self) continue;
    Vector3& d = health->lastDamage.direction;
    // Wrapping takes the short way round: a stick at 170 degrees and a hit at -170 differ by 340,
    // which becomes -20.
    float turn = WrapAnglePi(stickHeading - HeadingOf(d));
    turn = turn < lowest ? lowest : turn > highest ? highest : turn;
    // Heading h faces (sin h, -cos h): a turn by t rotates the ground part by t.
    const float c = Cos(turn);
    const float s = Sin(turn);
    // The old x is kept because d.x is overwritten before d.y needs it. Turning (0, -1) by 90
    // degrees gives (1, 0), which is heading 90.
    const float x = d.x;
    d.x = x * c - d.y * s;
    d.y = d.y * c + x * s;
  }
}
}  // namespace

// Counts successful Enters, including those of a restarted attack. The reference lets a caller
// write the counter as well as read it.
uint64_t& MeleeAttacksStarted() {
  static uint64_t attacks = 0;
  return attacks;
}

// Either character may be null and is then skipped. A null attack leaves the earlier id in place.
void SetMeleeMoveActiveId(const MeleeAttack* attack, Instance* character, Instance* second) {
  if (attack == nullptr) return;
  // Interned once: a sweep sets it on every victim.
  static Symbol name;
  if (name.Id() == 0) Symbol::FromName(name, kMeleeMoveActiveId, true);
  for (Instance* c : {character, second}) {
    if (c != nullptr) VariableRef(*c, name).SetInt(attack->meleeMoveId);
  }
}

// The key filters the collision selections, not the variable: a call for key 3 switches selections
// with target 3, yet sets the active variable for the whole attack.
void SetAttackActiveFlag(Instance* character, const MeleeAttack* attack, bool on, uint32_t key) {
  if (character == nullptr || attack == nullptr) return;
  SetBoolVariable(*character, attack->activeVariable, on);
  if (attack->selectionCount == 0) return;
  const AttackCollisionSelection* selections =
      MeleeData::Of(character).List(attack->selections, attack->selectionCount);
  // A list that fails the check switches no collision, though the variable above has already been
  // set.
  if (selections == nullptr) return;
  for (uint32_t i = 0; i < attack->selectionCount; ++i) {
    if (key == kEverySelection || selections[i].target == key) SetAttackCollision(character, &selections[i], on);
  }
}

void CheckAttackChainInput(StateControl* control, const MeleeAttack* attack) {
  Instance* owner = control != nullptr ? control->owner : nullptr;
  if (owner == nullptr || attack == nullptr || attack->chainAction == 0 || MeleePlayerOf(owner) == nullptr) return;
  // The flag is set here and not cleared when the button is released, so one press inside the
  // window lasts until Exit or the next Enter.
  if (ReadControl(*owner, attack->chainAction).IsDown()) control->work.melee.chain = 1;
}

void SteerAttackHits(StateControl* control, const MeleeAttack* attack) {
  Instance* owner = control != nullptr ? control->owner : nullptr;
  if (owner == nullptr || attack == nullptr) return;
  if (attack->steerMode != kSteerModes[0] && attack->steerMode != kSteerModes[1]) return;
  if (Player* player = MeleePlayerOf(owner)) SteerHitDirections(*owner, *player, *attack);
}

// Compares addresses, not contents: a copy of a table entry gives -1, as does a null table or
// attack.
int32_t AttackTableIndex(const MeleeAttack* table, uint32_t count, const MeleeAttack* attack) {
  for (uint32_t i = 0; table != nullptr && attack != nullptr && i < count; ++i) {
    if (&table[i] == attack) return static_cast<int32_t>(i);
  }
  return -1;
}

const MeleeAttack* PlayerAttackTable(const Instance* player, uint32_t* count) {
  *count = 0;
  const PlayerRecordView record(player);
  const uint32_t n = record.U32(PlayerRecordField::kMeleeAttackCount);
  const auto table = Ptr32<const MeleeAttack>::FromWord(record.U32(PlayerRecordField::kMeleeAttackTable));
  const MeleeAttack* first = MeleeData::Of(player).List(table, n);
  // The count is handed out together with a usable table, so a caller that gets null also gets 0
  // and its loop does not run.
  if (first != nullptr) *count = n;
  return first;
}

void MeleeAttack_Enter(StateControl* control) {
  MeleeWorkArea& melee = control->work.melee;
  // Cleared before the early returns, so a state that finds no attack does not inherit flags from
  // the last one.
  melee.hitDelivered = 0;
  melee.chain = 0;
  Instance* owner = control->owner;
  if (owner == nullptr) return;
  const MeleeAttack* attack = TakeAttack(*control, *owner);
  if (attack == nullptr) return;
  ++MeleeAttacksStarted();
  if (Player* player = MeleePlayerOf(owner)) {
    player->melee.hitMemory.Clear();
    BeginPlayerAttackLunge(*owner, *player, attack);
  } else if (NpcMeleeState* npc = MeleeNpcOf(owner)) {
    npc->hitMemory.Clear();
    GetMeleeNpcs().BeginAttackLunge(*owner);
  }
  SetMeleeMoveActiveId(attack, owner, nullptr);
  // The hold starts here when the attack has hold frames; Update ends it once they have passed.
  SetBoolVariable(*owner, attack->holdVariable, attack->holdFrames > 0);
  SetBoolVariable(*owner, attack->activeVariable, false);
  // Frames count from this stamp, not from the state's start, so an attack restarted in mid-state
  // begins at frame 0 again.
  melee.attackStart = control->runningTime;
  melee.lastSweepProgress = 0.0f;
  CountAttackUse(control);
}

void MeleeAttack_Update(StateControl* control) {
  Instance* owner = control->owner;
  const MeleeAttack* attack = GetCurrentMeleeAttack(owner);
  if (owner == nullptr || attack == nullptr) return;
  MeleeWorkArea& melee = control->work.melee;
  const int32_t t = MeleeAttackFrame(*control);
  // With hitFrame 10 and windowEndFrame 14, the first update in frames 10 to 14 opens the window
  // and the first at 14 or later closes it. Opening comes before the sweep and closing after it,
  // so an update that first arrives on 14 still sweeps with the collision on.
  if (attack->hitFrame <= t && t <= attack->windowEndFrame && melee.attackActive == 0) {
    melee.attackActive = 1;
    SetAttackActiveFlag(owner, attack, true, kEverySelection);
  }
  if (attack->firstSweepFrame <= t && t <= attack->lastSweepFrame) {
    SweepMeleeAttack(control, attack, static_cast<float>(t));
  }
  if (t >= attack->windowEndFrame && melee.attackActive == 1) {
    melee.attackActive = 0;
    SetAttackActiveFlag(owner, attack, false, kEverySelection);
  }
  // The start is exclusive: a window of 5 to 8 reads the button on frames 6, 7 and 8.
  if (attack->chainWindowStart < t && t <= attack->chainWindowEnd) CheckAttackChainInput(control, attack);
  // With 12 hold frames the variable is first cleared on frame 13.
  if (attack->enabled != 0 && attack->holdFrames > 0 && t > attack->holdFrames) {
    SetBoolVariable(*owner, attack->holdVariable, false);
  }
  SteerAttackHits(control, attack);
}

void MeleeAttack_Exit(StateControl* control) {
  MeleeWorkArea& melee = control->work.melee;
  melee.hitDelivered = 0;
  melee.chain = 0;
  Instance* owner = control->owner;
  if (owner == nullptr) return;
  // Read before the current attack is set to null below, as the cleanup needs its variable symbol.
  if (const MeleeAttack* attack = GetCurrentMeleeAttack(owner)) {
    // The state can end inside the active window, before Update has closed it, so the collision is
    // switched off here without testing attackActive.
    SetCollisionPrimFlags(*owner, false, kAnyPrimitiveGroup, kWeaponSurfaceType, false);
    ClearWeaponCollision(owner);
    melee.attackActive = 0;
    SetBoolVariable(*owner, attack->activeVariable, false);
    if (Player* player = MeleePlayerOf(owner)) {
      SetCurrentMeleeAttack(owner, nullptr);
      player->melee.hitMemory.Clear();
      StopAttackLunge(owner);
    } else if (NpcMeleeState* npc = MeleeNpcOf(owner)) {
      MeleeNpcs& npcs = GetMeleeNpcs();
      npcs.SetCurrentAttack(*owner, nullptr);
      npc->hitMemory.Clear();
      npcs.StopAttackLunge(*owner);
    }
  }
  melee.useCounted = 0;
}

int32_t MeleeAttackFrame(const StateControl& control) {
  // The fraction is dropped: a running time of 20.7 with a start of 8.5 is frame 12.
  return StateControlValue::Truncate(control.runningTime - control.work.melee.attackStart);
}

// Keeping needs an entry that reads as true; a missing or unreadable one restarts the attack.
void RestartAttackUnlessKept(StateControl* control, void (*exit)(StateControl*), void (*enter)(StateControl*)) {
  uint8_t keep = 0;
  if (control->Entry(kEntryKeepAttack).ReadBool(&keep, control) && keep != 0) return;
  // Exit has to run first: it resets useCounted, which would undo the mark set below for Enter.
  exit(control);
  // The restarted attack is the same use: it is not counted again.
  control->work.melee.useCounted = 1;
  control->work.melee.rotatingGroup = nullptr;
  enter(control);
}

void MeleeAttack_Continue(StateControl* control) {
  RestartAttackUnlessKept(control, &MeleeAttack_Exit, &MeleeAttack_Enter);
}

}  // namespace zyn
