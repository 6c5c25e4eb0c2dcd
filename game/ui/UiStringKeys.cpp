/*
 * Copies the wanted keys end to end into one character pool and sorts small entries over it, so
 * that a lookup is a binary search.
 */
#include "game/ui/UiStringKeys.h"

#include <algorithm>
#include <cstring>

#include "game/ui/GlobalUiInfo.h"
#include "game/ui/utilities/UiText.h"

namespace zyn {

void UiStringKeys::Load(const GlobalUiInfo& info) {
  texts_.Clear();
  entries_.Clear();
  for (uint32_t i = 0; i < info.StringKeyCount(); ++i) {
    const UiStringKeyRow& row = info.StringKey(i);
    if (row.stringId == kUiStringKeyNoValue) continue;
    const char* key = row.key.Get();
    const auto at = texts_.Count();
    texts_.Insert(texts_.end(), key, key + std::strlen(key) + 1);
    // Substitution must come before the sort, which orders the final bytes; Find compares its
    // argument as given.
    SubstituteLetters(texts_.Data() + at);
    entries_.PushBack({at, row.stringId});
  }
  // Stable, so among duplicate keys the earliest row stays first and is the one Find returns.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [this](const Entry& a, const Entry& b) { return std::strcmp(Text(a), Text(b)) < 0; });
}

bool UiStringKeys::Find(const char* key, int32_t* stringId) const {
  const Entry* end = entries_.end();
  const Entry* found = std::lower_bound(entries_.begin(), end, key, [this](const Entry& entry, const char* text) {
    return std::strcmp(Text(entry), text) < 0;
  });
  if (found == end || std::strcmp(Text(*found), key) != 0) return false;
  *stringId = found->stringId;
  return true;
}

}  // namespace zyn
