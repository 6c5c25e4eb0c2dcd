/*
 * Steers a melee lunge through a flag on the character and instance variables that hold its target
 * position and whether it is enabled. BeginAttackLunge decides whether the attack can reach and
 * raises the flag, and PlaceLungeTarget computes the spot and enables the variables.
 * UpdateAttackLunge may place the spot again while the flag is up, and StopAttackLunge clears the
 * flag and the enabling variables. The player and NPC variables are written together, whichever
 * kind the character is.
 */
#include "game/player/melee/MeleeLunge.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/EntryInstances.h"
#include "engine/core/math/AnglesToPoint.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/services/objects/MeleeNpcs.h"

namespace zyn {

namespace {
/// The player's lunge flag in her combat byte.
constexpr uint8_t kPlayerLungeBit = 0x2;
/// Beyond this angle off the character's forward the lunge keeps the character's height.
constexpr float kLungeSideAngle = 0.7853982f;

void SetVariableFloat(Instance& character, const char* name, float value) {
  VariableRef::MakeInstanceVariable(character, name).SetFloat(value);
}
void SetVariableVector(Instance& character, const char* name, const Vector3& v) {
  VariableRef::MakeInstanceVariable(character, name).SetVector(v.x, v.y, v.z);
}
}  // namespace

bool GetLungeActive(Instance* character) {
  if (const Player* player = MeleePlayerOf(character)) {
    return player->combat != nullptr && (player->combat->combatByte & kPlayerLungeBit) != 0;
  }
  const NpcMeleeState* npc = MeleeNpcOf(character);
  return npc != nullptr && (npc->meleeFlags & NpcMeleeState::kLunge) != 0;
}

void SetLungeActive(Instance* character, bool on) {
  if (Player* player = MeleePlayerOf(character)) {
    // A player without a combat object has nowhere to keep the flag, so the request is dropped and
    // GetLungeActive goes on answering false.
    if (player->combat == nullptr) return;
    uint8_t& byte = player->combat->combatByte;
    byte = on ? static_cast<uint8_t>(byte | kPlayerLungeBit) : static_cast<uint8_t>(byte & ~kPlayerLungeBit);
  } else if (NpcMeleeState* npc = MeleeNpcOf(character)) {
    npc->meleeFlags = on ? static_cast<uint8_t>(npc->meleeFlags | NpcMeleeState::kLunge)
                         : static_cast<uint8_t>(npc->meleeFlags & ~NpcMeleeState::kLunge);
  }
}

void BeginAttackLunge(Instance* character, const MeleeAttack* attack, Instance* target, const Vector3& point,
                      bool placeNow) {
  if (character == nullptr || attack == nullptr) return;
  if (NpcMeleeState* npc = MeleeNpcOf(character)) {
    // The hold-off flag and the budget are reset before the reach test, so an NPC gets a fresh
    // budget even when the lunge is refused.
    npc->meleeFlags = static_cast<uint8_t>(npc->meleeFlags & ~NpcMeleeState::kHoldOff);
    npc->lungeBudget = attack->maximumReach;
  }
  if (!CanMeleeReach(character, attack, target, point)) {
    SetLungeActive(character, false);
    return;
  }
  SetLungeActive(character, true);
  // Without `placeNow` the flag is up but no spot is set yet; a later UpdateAttackLunge can place
  // it if the attack allows replacing.
  if (placeNow) PlaceLungeTarget(character, attack, target, point);
}

// Without a target the position variables keep their values and only the enabling variables are
// written, as 0.
void PlaceLungeTarget(Instance* character, const MeleeAttack* attack, Instance* target, const Vector3& point) {
  if (character == nullptr || attack == nullptr) return;
  float enabled = 0.0f;
  if (target != nullptr) {
    Vector3 away = character->position;
    away.SubAssign(point);
    Vector3 spot = point;
    // A character standing on the point gives no direction to back off in, so the point itself is
    // used with no ground probe.
    if (!away.IsNearZero()) {
      away.Normalize();
      // The spot lies on the line from the point back to the character, short of the point by the
      // minimum reach. With the point at (10, 0, 0), the character at (14, 0, 0) and a reach of 1,
      // it is (11, 0, 0).
      spot = {point.x + away.x * attack->minimumReach, point.y + away.y * attack->minimumReach,
              point.z + away.z * attack->minimumReach, 0.0f};
      Matrix world;
      character->GetWorldMatrix(world);
      // Forward is the negated second row of the world matrix, and up is the third.
      const Vector3 forward{-world.m[1][0], -world.m[1][1], -world.m[1][2], 0.0f};
      const Vector3 up{world.m[2][0], world.m[2][1], world.m[2][2], 0.0f};
      // The limit is 45 degrees to either side. The height set here also moves the ray below,
      // whose ends are measured from `spot.z`.
      if (AbsFloat(AngleToPointAboutUp(character->position, forward, up, point)) > kLungeSideAngle) {
        spot.z = character->position.z;
      }
      const Vector3 from{spot.x, spot.y, spot.z + kLungeProbeAbove, 0.0f};
      const Vector3 to{spot.x, spot.y, spot.z - kLungeProbeBelow, 0.0f};
      SimpleRayHit hit;
      if (RayCastGameWorld(kLungeGroundMask, from, to, &hit, character)) {
        // The ground hit replaces the whole spot, so its height follows the terrain.
        spot = hit.hit.point;
        // If the ray came down on an NPC, the hit height is that of its body and not of the
        // ground, so the target's height is used instead.
        Instance* struck = nullptr;
        const CollisionPrimRef* primitive = nullptr;
        if (hit.hit.kind == kRayHitDynamic && hit.hit.entry != nullptr &&
            GetEntryInstances().GetShapeUser(*hit.hit.entry, &struck, &primitive) && MeleeNpcOf(struck) != nullptr) {
          spot.z = target->position.z;
        }
      } else {
        // With no ground in the probe's range the character stays at its present height.
        spot.z = character->position.z;
      }
    }
    // The position is written before the enabling variables, so an enabled lunge already has its
    // new spot.
    SetLungeTargetPosition(character, attack, spot);
    enabled = 1.0f;
  }
  SetVariableFloat(*character, kPlayerLungeEnabled, enabled);
  SetVariableFloat(*character, kNpcLungeEnabled, enabled);
}

void SetLungeTargetPosition(Instance* character, const MeleeAttack* attack, const Vector3& point) {
  if (character == nullptr) return;
  // An attack may name a variable of its own, with 0 meaning none; it gets the point in addition
  // to the two shared ones.
  if (attack != nullptr && attack->lungeVariable != 0) {
    const Vector3& p = point;
    VariableRef(*character, Symbol::FromId(attack->lungeVariable)).SetVector(p.x, p.y, p.z);
  }
  SetVariableVector(*character, kNpcLungePosition, point);
  SetVariableVector(*character, kPlayerLungePosition, point);
}

void UpdateAttackLunge(Instance* character, const MeleeAttack* attack, Instance* target, const Vector3& point,
                       bool allowReplace) {
  if (character == nullptr || attack == nullptr) return;
  // This part runs whether or not a lunge is active. It puts the target position on the character
  // itself, and the placement below may then overwrite it, so the order matters.
  if (attack->enabled != 0) {
    SetLungeTargetPosition(character, attack, character->position);
    if (NpcMeleeState* npc = MeleeNpcOf(character)) {
      Vector3 moved = character->position;
      moved.SubAssign(character->previousPosition);
      // Only ground distance is charged. A budget of 3 after a step of (0.3, 0.4) becomes 2.5,
      // whatever the change in height.
      npc->lungeBudget -= moved.LengthXY();
    }
  }
  // The cheap flags are tested first, so the reach test runs only for an active lunge that may be
  // placed again.
  if (GetLungeActive(character) && allowReplace && attack->replaceLunge != 0 &&
      CanMeleeReach(character, attack, target, point)) {
    PlaceLungeTarget(character, attack, target, point);
  }
}

void StopAttackLunge(Instance* character) {
  // SetLungeActive accepts null, so it can run before the null test that guards the dereferences
  // below.
  SetLungeActive(character, false);
  if (character == nullptr) return;
  VariableRef::MakeInstanceVariable(*character, kNpcLungeEnabled).SetBool(0);
  VariableRef::MakeInstanceVariable(*character, kPlayerLungeEnabled).SetBool(0);
}

}  // namespace zyn
