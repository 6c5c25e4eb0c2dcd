// The threat census of the combat status: the enemies and allies in the game's character
// registry around the player, the status their counts give, and the delay before a new
// desired status applies.

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/combat/CombatNpcs.h"
#include "game/player/combat/CombatPresentation.h"
#include "game/player/combat/CombatStatus.h"

namespace zyn {

namespace combat_census {

// The switch delays' indices in the object data's table for each (from, to); -1: no delay.
constexpr int32_t kDelayIndex[3][3] = {
    {3, 1, 0},   // from 0: to 0, to 1, to 2
    {5, -1, 4},  // from 1
    {3, 2, 4},   // from 2
};
constexpr float kMsPerSecond = 1000.0f;
// Delays from the object data are held inside what a 32-bit millisecond count can carry.
constexpr float kLongestDelayMs = 2147483520.0f;

// The delay's whole milliseconds; a delay that is not a number is none.
int32_t DelayMs(float seconds) {
  const float ms = seconds * kMsPerSecond;
  if (!(ms == ms)) return 0;
  return static_cast<int32_t>(std::clamp(ms, -kLongestDelayMs, kLongestDelayMs));
}

float SquaredDistance(const Vector3& a, const Vector3& b) {
  const float x = a.x - b.x;
  const float y = a.y - b.y;
  const float z = a.z - b.z;
  return x * x + y * y + z * z;
}

}  // namespace combat_census

bool CombatStatus::RowAlliance(uint32_t row, Instance** out, int32_t* alliance) const {
  Instance* character = GetInstance(GetCombatNpcs().CharacterAt(row));
  if (character == nullptr) return false;
  // A player's alliance is in her object data; everyone else's in the NPC component, which
  // may exclude the character from the census.
  if ((character->flags & Instance::kPlayerFlag) != 0) {
    *alliance = PlayerRecordView(character).I32(PlayerRecordField::kAlliance);
  } else if (!GetCombatNpcs().NpcAlliance(*character, alliance)) {
    return false;
  }
  *out = character;
  return true;
}

Instance* CombatStatus::FindHostileAtRow(uint32_t row) const {
  Instance* character = nullptr;
  int32_t alliance = 0;
  if (instance == nullptr || !RowAlliance(row, &character, &alliance)) return nullptr;
  const int32_t own = PlayerRecordView(instance).I32(PlayerRecordField::kAlliance);
  return GetCombatNpcs().AreAlliancesHostile(own, alliance) ? character : nullptr;
}

Instance* CombatStatus::FindOfAllianceAtRow(uint32_t row, int32_t wanted) const {
  Instance* character = nullptr;
  int32_t alliance = 0;
  if (!RowAlliance(row, &character, &alliance)) return nullptr;
  return alliance == wanted ? character : nullptr;
}

void CombatStatus::Recount(const float ranges[2]) {
  awareEnemyCount = ambushEnemyCount = enemyCount = offScreenEnemyCount = onScreenEnemyCount = 0;
  allyCount = closeEnemyCount = offScreenCloseEnemyCount = 0;
  closestEnemyDistance = kNoDistance;
  if (instance == nullptr) return;
  CombatNpcs& npcs = GetCombatNpcs();
  const Vector3 position = instance->position;
  const float range = ranges[0] * ranges[0];
  const float closeRange = ranges[1] * ranges[1];
  const int32_t allied = PlayerRecordView(instance).I32(PlayerRecordField::kAlliedAlliance);
  const uint32_t rows = npcs.CharacterCount();
  for (uint32_t row = 0; row < rows; ++row) {
    Instance* enemy = FindHostileAtRow(row);
    if (enemy == nullptr) {
      if (allied == 0) continue;
      const Instance* ally = FindOfAllianceAtRow(row, allied);
      if (ally != nullptr && combat_census::SquaredDistance(ally->position, position) < range) ++allyCount;
      continue;
    }
    if (npcs.IsAwareOf(*enemy, *instance)) ++awareEnemyCount;
    // An ambushing enemy is counted nowhere else.
    if (npcs.IsAmbushing(*enemy)) {
      ++ambushEnemyCount;
      continue;
    }
    const float distance = combat_census::SquaredDistance(position, enemy->position);
    if (distance >= range) continue;
    ++enemyCount;
    const bool onScreen = GetCombatPresentation().CameraSees(*instance, *enemy);
    if (onScreen) {
      ++onScreenEnemyCount;
      seen = 1;
    } else {
      ++offScreenEnemyCount;
    }
    if (distance < closeRange) {
      ++closeEnemyCount;
      if (!onScreen) ++offScreenCloseEnemyCount;
      closestEnemyDistance = std::min(closestEnemyDistance, distance);
    }
  }
  if (status == kNone) seen = 0;
}

int32_t CombatStatus::ComputeStatus() const {
  int32_t result = kNone;
  if (enemyCount != 0) {
    if (awareEnemyCount != 0) {
      result = kCombat;
    } else if (onScreenEnemyCount != 0) {
      result = kThreatened;
    }
  } else if (awareEnemyCount != 0) {
    result = kThreatened;
  }
  if (allyCount != 0 && instance != nullptr) {
    const int32_t allies = PlayerRecordView(instance).I32(PlayerRecordField::kAllyStatus);
    if (result == kNone || (result == kThreatened && allies == kCombat)) result = allies;
  }
  return result;
}

void CombatStatus::SetDesiredStatus(int32_t next) {
  desiredStatus = next;
  float table[kSwitchDelayCount] = {};
  const PlayerRecordView data(instance);
  for (uint32_t i = 0; i < kSwitchDelayCount; ++i) table[i] = data.F32(PlayerRecordField::kStatusDelays + 4 * i);
  const int32_t now = static_cast<int32_t>(GetShellNeighbour().GameClockMs());
  applyTime = static_cast<int32_t>(static_cast<uint32_t>(now) +
                                   static_cast<uint32_t>(combat_census::DelayMs(GetSwitchDelay(table, status, next))));
}

float CombatStatus::GetSwitchDelay(const float table[kSwitchDelayCount], int32_t from, int32_t to) {
  if (from < kNone || from > kThreatened || to < kNone || to > kThreatened) return 0.0f;
  const int32_t index = combat_census::kDelayIndex[from][to];
  return index < 0 ? 0.0f : table[index];
}

}  // namespace zyn
