/*
 * Answers reward script calls from two sources: the reward natives copy the value out of script
 * memory and read the record it points to, while the reward system natives ignore their value and
 * read the game-progress record, looked up again on each call. Construct prepares the bytes that
 * RecordOf later reads back, so both must agree on the layout of RewardValue.
 */
#include "game/shell/scripts/values/RewardNatives.h"

#include <cstring>

#include "engine/script/natives/NativeArguments.h"
#include "game/shell/data/GameProgressRecord.h"

using zyn::BuiltNative;

namespace reward_natives {
namespace {

const RewardRecord* RecordOf(const void* self) {
  if (self == nullptr) return nullptr;
  RewardValue value;
  std::memcpy(&value, self, sizeof value);
  return value.record.Get();
}

template <int16_t RewardRecord::*text>
void RewardString(void* self, uint32_t, const uint32_t*, void* result) {
  const RewardRecord* record = RecordOf(self);
  zyn::StoreIntResult(result, record != nullptr ? record->*text : -1);
}

template <int32_t zyn::GameProgressRecord::*field>
void ProgressValue(void*, uint32_t, const uint32_t*, void* result) {
  const zyn::GameProgressRecord* progress = zyn::GetGameProgressRecord();
  zyn::StoreIntResult(result, progress != nullptr ? progress->*field : 0);
}

constexpr BuiltNative kRewardNatives[] = {{0, &RewardString<&RewardRecord::nameString>},
                                          {1, &RewardString<&RewardRecord::descriptionString>}};
constexpr BuiltNative kRewardSystemNatives[] = {{0, &ProgressValue<&zyn::GameProgressRecord::firstValue>},
                                                {1, &ProgressValue<&zyn::GameProgressRecord::fifthValue>}};

}  // namespace
}  // namespace reward_natives

// The defaults of RewardValue are written first and only the id is overwritten, so a null
// initialValue leaves -1. The record stays null here: a value built from id 7 holds {null, 7}, and
// both string natives answer -1 for it.
void RewardNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  RewardValue reward;
  if (initialValue != nullptr) std::memcpy(&reward.rewardId, initialValue, sizeof reward.rewardId);
  std::memcpy(value, &reward, sizeof reward);
}

std::span<const BuiltNative> RewardNatives() { return reward_natives::kRewardNatives; }
std::span<const BuiltNative> RewardSystemNatives() { return reward_natives::kRewardSystemNatives; }
