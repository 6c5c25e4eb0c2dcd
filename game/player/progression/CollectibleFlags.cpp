// A player's collectible flags: found and seen bits, the order of a group, and the collectible
// awards a find checks.

#include <cstring>

#include "game/player/records/PlayerTraitSet.h"
#include "game/player/progression/CollectibleTable.h"
#include "game/player/progression/PlayerProgression.h"

namespace zyn {

namespace {
// The sign test comes first, so a negative number is refused before the cast could turn it into a
// large unsigned one.
bool InRange(int32_t n) { return n >= 0 && static_cast<uint32_t>(n) < CollectibleFlags::kFlagCount; }

// Found members of a group or list record; 0 for none.
uint32_t CountFoundMembers(const uint8_t (&flags)[CollectibleFlags::kFlagCount], const CollectibleGroup* group) {
  if (group == nullptr) return 0;
  uint32_t found = 0;
  // The second bound keeps a record whose count exceeds the member array from being read past its
  // end.
  for (uint32_t i = 0; i < group->count && i < CollectibleGroup::kMostMembers; ++i)
    found += (flags[group->members[i]] & CollectibleFlags::kFound) != 0 ? 1 : 0;
  return found;
}
}  // namespace

void CollectibleFlags::Clear() { std::memset(flags, 0, sizeof flags); }

// Marks n found and, when its group is ordered, every member listed before it. With ordered
// members {7, 4, 9}, giving 9 also marks 7 and 4 and leaves upToN at 3; without an ordered group
// upToN stays 1. A number out of range changes nothing and checks no awards.
void CollectibleFlags::Give(int32_t n) {
  if (!InRange(n)) return;
  CollectibleTable& table = GetCollectibleTable();
  const CollectibleEntry* entry = table.Find(n);
  const CollectibleGroup* group = entry != nullptr ? table.FindGroup(entry->group) : nullptr;
  int32_t upToN = 1;
  if (group != nullptr && group->ordered != 0) {
    const uint32_t members = group->count < CollectibleGroup::kMostMembers ? group->count : CollectibleGroup::kMostMembers;
    for (uint32_t i = 0; i < members && group->members[i] != n; ++i, ++upToN) flags[group->members[i]] |= kFound;
  }
  flags[n] |= kFound;
  // Runs after the bits are set, so the flags handed over already include this find. It also runs
  // when n was found before.
  PlayerProgression::CheckCollectibleAwards(*this, true, upToN);
}

bool CollectibleFlags::Has(int32_t n) const { return InRange(n) && (flags[n] & kFound) != 0; }

// Answers n unchanged even when it is out of range and nothing was marked.
int32_t CollectibleFlags::MarkSeen(int32_t n) {
  if (InRange(n)) flags[n] |= kSeen;
  return n;
}

bool CollectibleFlags::IsSeen(int32_t n) const { return InRange(n) && (flags[n] & kSeen) != 0; }

uint32_t CollectibleFlags::CountFoundInGroup(int32_t groupIndex) const {
  return CountFoundMembers(flags, GetCollectibleTable().FindGroup(groupIndex));
}

uint32_t CollectibleFlags::CountFoundInList(uint32_t list) const {
  return CountFoundMembers(flags, GetCollectibleTable().FindList(list));
}

bool CollectibleFlags::IsGroupComplete(const char* name) const {
  CollectibleTable& table = GetCollectibleTable();
  const int32_t index = name != nullptr ? table.FindGroupByName(name) : CollectibleEntry::kNoGroup;
  const CollectibleGroup* group = index != CollectibleEntry::kNoGroup ? table.FindGroup(index) : nullptr;
  // An unknown or null name answers false, while a group with count 0 is complete because 0 equals
  // 0.
  return group != nullptr && CountFoundMembers(flags, group) == group->count;
}

}  // namespace zyn
