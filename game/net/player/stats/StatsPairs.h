#pragma once
// The statistics' replicated lists of {key, value} pairs, two words each: an upsert changes
// the value of a key that is there (recording the edit) or appends the pair, unless its value
// is the default, which an absent key already means.
//
//   zyn::UpsertPair(stats.m_noticeableActionVector, actionId, value, 0);

#include <cstdint>

#include "game/net/wire/MemberContainer.h"

namespace zyn {

/// The index of the key's word, or the list's size when the key is absent.
uint32_t FindPairKey(const Corvane::MemberVector<int32_t>& pairs, uint32_t key);
void UpsertPair(Corvane::MemberVector<int32_t>& pairs, uint32_t key, int32_t value, int32_t defaultValue);

}  // namespace zyn
