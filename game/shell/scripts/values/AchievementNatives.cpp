/*
 * Lets scripts read achievements out of the progression data. Construct looks the entry up once
 * and stores its pointer with the id; the natives then go through EntryOf, which checks that
 * pointer against the currently loaded record on each call, and fall back to -1 or no reward when
 * it fails.
 */
#include "game/shell/scripts/values/AchievementNatives.h"

#include <cstring>

#include "engine/file/LocalizedText.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/player/progression/ProgressionData.h"
#include "game/shell/scripts/values/RewardNatives.h"

using zyn::BuiltNative;
using zyn::ProgressionData;
using zyn::ProgressionLevel;

namespace achievement_natives {
namespace {

/// The achievements are the entries of this award-level table.
constexpr uint32_t kAchievementTable = 0;
constexpr int32_t kNoReward = -1;

/// The value's entry while the loaded progression record holds it; null otherwise.
const ProgressionLevel* EntryOf(const void* self) {
  if (self == nullptr) return nullptr;
  AchievementValue value;
  std::memcpy(&value, self, sizeof value);
  const ProgressionLevel* entry = value.entry.Get();
  // The pointer may have outlived the data it was taken from, so it is tested over the entry's
  // full size before any field is read. The id is not used to look the entry up again.
  return entry != nullptr && ProgressionData::Current().Holds(entry, sizeof *entry) ? entry : nullptr;
}

/// A string index as scripts hold it: signed 16-bit, so 0xFFFF is -1.
int32_t StringIndex(uint16_t text) { return static_cast<int16_t>(text); }

// The member pointer is a template argument, so one body serves both the name and the description
// while still fitting the plain function pointer the table needs.
template <uint16_t ProgressionLevel::*text>
void StringId(void* self, uint32_t, const uint32_t*, void* result) {
  const ProgressionLevel* entry = EntryOf(self);
  zyn::StoreIntResult(result, entry != nullptr ? StringIndex(entry->*text) : -1);
}

// Without an entry the texts are those of index -1.
template <uint16_t ProgressionLevel::*text>
void LocalizedText(void* self, uint32_t, const uint32_t*, void* result) {
  const ProgressionLevel* entry = EntryOf(self);
  zyn::StoreTextResult(result, zyn::GetLocalizedString(entry != nullptr ? StringIndex(entry->*text) : -1));
}

int32_t RewardIdOf(const void* self) {
  const ProgressionLevel* entry = EntryOf(self);
  // A missing entry and an entry whose rewardId is -1 give the same answer, which lets NamesReward
  // make do with one comparison.
  return entry != nullptr ? entry->rewardId : kNoReward;
}

void NamesReward(void* self, uint32_t, const uint32_t*, void* result) {
  zyn::StoreBoolResult(result, RewardIdOf(self) != kNoReward);
}

// 5: a reward value of the id, without its record.
void Reward(void* self, uint32_t, const uint32_t*, void* result) {
  if (result == nullptr) return;
  RewardValue reward;
  // Only the id is filled in; the other fields keep the defaults of RewardValue.
  reward.rewardId = RewardIdOf(self);
  std::memcpy(result, &reward, sizeof reward);
}

constexpr BuiltNative kAchievementNatives[] = {
    {0, &StringId<&ProgressionLevel::nameText>},
    {1, &StringId<&ProgressionLevel::descriptionText>},
    {2, &LocalizedText<&ProgressionLevel::nameText>},
    {3, &LocalizedText<&ProgressionLevel::descriptionText>},
    {4, &NamesReward},
    {5, &Reward},
};

}  // namespace
}  // namespace achievement_natives

void AchievementNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  AchievementValue achievement;
  if (initialValue != nullptr) {
    int32_t id = -1;
    std::memcpy(&id, initialValue, sizeof id);
    // Only the low 16 bits of the word survive, and the lookup uses the narrowed id: 70000 becomes
    // 4464.
    achievement.id = static_cast<int16_t>(id);
    achievement.entry = ProgressionData::Current().GetLevelEntry(achievement.id, achievement_natives::kAchievementTable);
  }
  // Without an initial value this writes the defaults, a null entry and id -1, so the value's
  // bytes are set either way.
  std::memcpy(value, &achievement, sizeof achievement);
}

std::span<const BuiltNative> AchievementNatives() { return achievement_natives::kAchievementNatives; }
