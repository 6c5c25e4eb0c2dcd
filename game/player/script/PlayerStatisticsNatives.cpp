// The player script's natives of her statistics: natives 175 to 194 read one counter each of
// her statistics component, in the order the table below keeps (the counter after each pair
// comes before it); 195 reads the accumulator, truncated. Counter 4 is read by none. 172
// reads her profile's unlock percentage.

#include "game/player/script/PlayerBaseNatives.h"

#include <cstdint>

#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/player/Player.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/script/PlayerNativeAccess.h"

namespace zyn {

namespace {

const StatsComponent* StatisticsOfNative(void* self) {
  return PlayerOfNative(self) != nullptr ? FindStatsComponent(BoundInstance(self)) : nullptr;
}

template <uint32_t kCounter>
void PlayerStatisticsCounter(void* self, uint32_t, const uint32_t*, void* result) {
  static_assert(kCounter < kStatsCounterCount);
  const StatsComponent* stats = StatisticsOfNative(self);
  StoreIntResult(result, stats != nullptr ? static_cast<int32_t>(stats->counters[kCounter]) : 0);
}

void PlayerStatisticsAccumulated(void* self, uint32_t, const uint32_t*, void* result) {
  const StatsComponent* stats = StatisticsOfNative(self);
  StoreIntResult(result, stats != nullptr ? static_cast<int32_t>(stats->accumulator) : 0);
}

/// The profile's first list of unlockables, whose share native 172 answers.
constexpr uint32_t kFirstUnlockableList = 0;

// 172: the share of the first unlockable list she has unlocked, in whole percent; 0 without
// a profile or with an empty list.
void PlayerUnlockPercent(void* self, uint32_t, const uint32_t*, void* result) {
  const Player* player = PlayerOfNative(self);
  const PlayerProfile* profile = player != nullptr ? player->GetProfile() : nullptr;
  StoreIntResult(result, profile != nullptr ? static_cast<int32_t>(profile->GetAwardPercent(kFirstUnlockableList)) : 0);
}

constexpr BuiltNative kStatisticsNatives[] = {
    {172, &PlayerUnlockPercent},
    {175, &PlayerStatisticsCounter<0>},  {176, &PlayerStatisticsCounter<1>},  {177, &PlayerStatisticsCounter<3>},
    {178, &PlayerStatisticsCounter<2>},  {179, &PlayerStatisticsCounter<5>},  {180, &PlayerStatisticsCounter<6>},
    {181, &PlayerStatisticsCounter<8>},  {182, &PlayerStatisticsCounter<7>},  {183, &PlayerStatisticsCounter<9>},
    {184, &PlayerStatisticsCounter<10>}, {185, &PlayerStatisticsCounter<12>}, {186, &PlayerStatisticsCounter<11>},
    {187, &PlayerStatisticsCounter<13>}, {188, &PlayerStatisticsCounter<14>}, {189, &PlayerStatisticsCounter<16>},
    {190, &PlayerStatisticsCounter<15>}, {191, &PlayerStatisticsCounter<17>}, {192, &PlayerStatisticsCounter<18>},
    {193, &PlayerStatisticsCounter<20>}, {194, &PlayerStatisticsCounter<19>}, {195, &PlayerStatisticsAccumulated},
};

}  // namespace

std::span<const BuiltNative> PlayerBaseStatisticsNatives() { return kStatisticsNatives; }

}  // namespace zyn
