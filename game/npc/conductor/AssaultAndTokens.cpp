// The conductor's small limits: how many NPCs may be in assault mode at once, rate-limited
// tokens, groups of ids from the settings, the squad list and the time gates of the planner.

#include <algorithm>
#include <cstdint>

#include "engine/core/random/Random.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/conductor/ConductorTime.h"
#include "game/player/profile/PlayerProfileManager.h"

namespace {

constexpr int32_t kBonusDifficultyEasy = 0;
constexpr int32_t kBonusDifficultyHard = 2;
/// The investigation gate holds for 100 ms plus up to 250 ms more.
constexpr float kGateBaseSeconds = 0.1f;
constexpr float kGateSpreadSeconds = 0.25f;

}  // namespace

// With base 4, easy bonus -1 and hard bonus 2 the result is 3 on easy, 6 on hard and 4 on any
// other difficulty. The sum is taken in 64 bits and clamped, so extreme settings cannot overflow.
int32_t DifficultyAdjusted(const DifficultyAdjustedValue& value) {
  const int32_t difficulty = zyn::PlayerProfileManager::GetCurrentProfile().GetDifficulty();
  const int32_t bonus = difficulty == kBonusDifficultyEasy   ? value.bonusAtEasy
                        : difficulty == kBonusDifficultyHard ? value.bonusAtHard
                                                             : 0;
  const int64_t sum = static_cast<int64_t>(value.base) + bonus;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool BattleConductor::TryAddAssaulter(zyn::Instance* instance) {
  const int32_t limit = settings_ == nullptr ? baseAssaultLimit_
                                             : DifficultyAdjusted({baseAssaultLimit_, settings_->assaultBonusEasy,
                                                                   settings_->assaultBonusHard});
  // The fixed maximum is tested as well as the tuned limit, because a difficulty bonus may lift
  // the limit past the array's size.
  const bool admitted = instance != nullptr && NpcNow() >= nextAssaultTime && assaulterCount_ < limit &&
                        assaulterCount_ < kMaxAssaulters;
  if (admitted) assaulters_[assaulterCount_++] = instance->handle;
  ++(admitted ? counts.assaultersAdmitted : counts.assaultersRefused);
  return admitted;
}

void BattleConductor::RemoveAssaulter(zyn::Instance* instance) {
  if (instance == nullptr) return;
  for (uint32_t i = 0; i < assaulterCount_; ++i) {
    if (zyn::GetInstance(assaulters_[i]) != instance) continue;
    --assaulterCount_;
    // The last entry fills the gap, so the list stays dense but does not keep its order.
    assaulters_[i] = assaulters_[assaulterCount_];
    assaulters_[assaulterCount_] = {0, 0};
    // The delay starts only when a listed assaulter was really removed; an unknown instance leaves
    // the admission time alone.
    if (settings_ != nullptr && settings_->readmissionDelay > 0.0f)
      nextAssaultTime = ConductorTimeAfter(NpcNow(), settings_->readmissionDelay);
    return;
  }
}

// Each token is the time it was last taken and is free again once the interval has passed. With
// 500 ms and stamps 1000 and 1200, a call at 1600 takes the first; a second call at 1600 finds
// ages 0 and 400 and is refused.
bool BattleConductor::TryTakeToken() {
  if (settings_ == nullptr) return false;
  if (!tokensMade_) {
    // The array is made once and its size stays fixed from then on, even if other settings are set
    // later. Its stamps start at 0.
    tokensMade_ = true;
    // A negative count from data means no tokens.
    tokenCount_ = settings_->tokenCount > 0 ? settings_->tokenCount : 0;
    if (tokenCount_ > 0) tokens_ = std::make_unique<uint32_t[]>(static_cast<size_t>(tokenCount_));
  }
  const uint32_t now = NpcNow();
  const uint32_t intervalMs = NpcMsOf(settings_->tokenInterval);
  for (int32_t i = 0; i < tokenCount_; ++i) {
    if (now - tokens_[i] < intervalMs) continue;
    tokens_[i] = now;
    ++counts.tokensTaken;
    return true;
  }
  return false;
}

// Negative numbers name groups and others are plain ids. If -1 lists 5 and -2, and -2 lists -1 and
// 7, a search of -1 for 7 passes 5, enters -2, skips the already entered -1 and finds 7.
bool BattleConductor::IsInGroup(int32_t id, int32_t group) const {
  if (group >= 0 || settings_ == nullptr || settings_->groupCount == 0) return false;
  const ConductorGroupDef* groups = GroupsOf(*settings_);
  const uint32_t groupCount = settings_->groupCount;
  // The first group with the id is the one searched.
  const auto find = [groups, groupCount](int32_t wanted) {
    for (uint32_t g = 0; g < groupCount; ++g)
      if (groups[g].id == wanted) return static_cast<int32_t>(g);
    return -1;
  };
  // Groups may list themselves or each other: the walk enters each group once, so its depth
  // stays within the group count.
  static_assert(kMaxConductorGroups <= 64);
  struct Frame {
    uint32_t group, next;
  };
  Frame stack[kMaxConductorGroups];
  uint32_t depth = 0;
  // One bit per group index, which is why the group maximum may not exceed 64.
  uint64_t entered = 0;
  const int32_t first = find(group);
  if (first < 0) return false;
  stack[depth++] = {static_cast<uint32_t>(first), 0};
  entered |= uint64_t{1} << first;
  while (depth > 0) {
    Frame& frame = stack[depth - 1];
    const ConductorGroupDef& def = groups[frame.group];
    if (frame.next >= def.memberCount) {
      --depth;
      continue;
    }
    // The position advances before a subgroup is entered, so the walk resumes behind it when it
    // comes back.
    const int32_t member = MembersOf(*settings_, def)[frame.next++];
    // The match comes before the group test, so a subgroup's own negative id can be found too.
    if (member == id) return true;
    if (member >= 0) continue;
    const int32_t sub = find(member);
    if (sub < 0 || (entered & (uint64_t{1} << sub)) != 0) continue;
    entered |= uint64_t{1} << sub;
    stack[depth++] = {static_cast<uint32_t>(sub), 0};
  }
  return false;
}

// Dead handles met on the way are dropped too, but the walk stops at the wanted squad, so later
// ones stay. A null argument makes a full pass that only drops dead handles.
void BattleConductor::RemoveSquad(zyn::Instance* squadInstance) {
  uint32_t i = 0;
  while (i < squadCount_) {
    zyn::Instance* listed = zyn::GetInstance(squads_[i]);
    if (listed != nullptr && listed != squadInstance) {
      ++i;
      continue;
    }
    --squadCount_;
    // The index stays put, because the entry moved here has not been looked at yet.
    squads_[i] = squads_[squadCount_];
    squads_[squadCount_] = {0, 0};
    if (listed == squadInstance && listed != nullptr) return;
  }
}

void BattleConductor::ArmInvestigationGate() {
  const float u = zyn::RandomFloatInRange(0.0f, 1.0f);
  investigationGateTime_ = ConductorTimeAfter(NpcNow(), kGateSpreadSeconds * u + kGateBaseSeconds);
}

bool BattleConductor::InvestigationGateOpen() const { return NpcNow() >= investigationGateTime_; }

bool BattleConductor::IsLiveAfterHold(zyn::InstanceHandle handle) const {
  // The comparison is strict, so the hold still applies at the very millisecond it ends, whereas
  // the investigation gate is open at its own time.
  return NpcNow() > alarmUntil && zyn::GetInstance(handle) != nullptr;
}
