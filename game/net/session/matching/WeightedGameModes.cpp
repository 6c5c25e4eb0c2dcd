/*
 * Picks game modes by weight with one random number and a walk over running sums. Build fills the
 * list and has to run again to bring back modes removed by drawing without repetition.
 */
#include "game/net/session/matching/WeightedGameModes.h"

#include <cstdint>

#include "engine/core/random/Random.h"

namespace zyn {

void WeightedGameModes::Build() {
  GameModeWeight offered[kCapacity];
  const uint32_t offeredCount = GetMatchmakingServices().CollectGameModeWeights(offered, kCapacity);
  count_ = 0;
  // The weights come from the online options: their sum is kept within one word, so the
  // last ranges are cut rather than wrapped round.
  uint32_t room = UINT32_MAX;
  for (uint32_t i = 0; i < offeredCount && i < kCapacity; ++i) {
    const uint32_t weight = offered[i].weight < room ? offered[i].weight : room;
    if (weight == 0) continue;
    modes_[count_] = offered[i];
    modes_[count_++].weight = weight;
    room -= weight;
  }
}

// Cannot overflow, because Build caps the sum of the weights.
uint32_t WeightedGameModes::GetTotalWeight() const {
  uint32_t total = 0;
  for (uint32_t i = 0; i < count_; ++i) total += modes_[i].weight;
  return total;
}

uint32_t WeightedGameModes::DrawIndex() {
  const uint32_t drawn = GlobalRandom().NextBelow(GetTotalWeight());
  uint32_t sum = 0;
  for (uint32_t i = 0; i < count_; ++i) {
    sum += modes_[i].weight;
    // With weights 3 and 1, draws 0 to 2 give the first mode and 3 the second.
    if (drawn < sum) return i;
  }
  return count_ - 1;
}

uint32_t WeightedGameModes::Draw() { return IsEmpty() ? kEmptyListMode : modes_[DrawIndex()].mode; }

uint32_t WeightedGameModes::DrawWithoutRepetition() {
  if (IsEmpty()) return kEmptyListMode;
  const uint32_t index = DrawIndex();
  const uint32_t mode = modes_[index].mode;
  // Closes the gap in order; the mode was read before its entry is overwritten, and the next
  // draw's total shrinks by its weight.
  for (uint32_t i = index + 1; i < count_; ++i) modes_[i - 1] = modes_[i];
  --count_;
  return mode;
}

}  // namespace zyn
