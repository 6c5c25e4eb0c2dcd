#include "game/net/player/stats/StatsPairs.h"

namespace zyn {

uint32_t FindPairKey(const Corvane::MemberVector<int32_t>& pairs, uint32_t key) {
  // A list of odd length (from a peer) has no value for its last word: that word is no key.
  const uint32_t size = pairs.Size();
  for (uint32_t i = 0; i + 1 < size; i += 2)
    if (static_cast<uint32_t>(pairs[i]) == key) return i;
  return size;
}

void UpsertPair(Corvane::MemberVector<int32_t>& pairs, uint32_t key, int32_t value, int32_t defaultValue) {
  const uint32_t at = FindPairKey(pairs, key);
  if (at < pairs.Size()) {
    if (pairs[at + 1] != value) pairs.Set(at + 1, value);
    return;
  }
  if (value == defaultValue) return;
  pairs.PushBack(static_cast<int32_t>(key));
  pairs.PushBack(value);
}

}  // namespace zyn
