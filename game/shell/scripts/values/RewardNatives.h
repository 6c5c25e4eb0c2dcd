#pragma once
// Rewards as scripts see them: a reward value is a reward record (null until one is named)
// and its reward id, and the reward system value (which holds nothing) reads the two reward
// values of the game-progress record.
//
//   zyn::InstallNativeDescriptor("NtReward", &zyn::NewHeapDescriptor<RewardNativeType>);
//   zyn::InstallBuiltNatives("NtReward", RewardNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

/// A reward record's two string ids.
struct RewardRecord {
  int16_t nameString = -1;
  int16_t descriptionString = -1;
};

/// The stored value: the record, and the reward id (-1: none).
struct RewardValue {
  zyn::Ptr32<const RewardRecord> record = nullptr;
  int32_t rewardId = -1;
};
static_assert(sizeof(RewardValue) == 8);

/// A reward value keeps only the id: the initial value's first word, -1 by default.
class RewardNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
};

/// "reward" natives 0 and 1: the record's name and description string ids (-1 without one).
std::span<const zyn::BuiltNative> RewardNatives();
/// "rewardsystem" natives 0 and 1: the game-progress record's first and fifth values (0
/// without the record).
std::span<const zyn::BuiltNative> RewardSystemNatives();
