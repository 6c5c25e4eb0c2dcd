/*
 * Keeps prompts packed at the front of a fixed array, so an index holds only until the next
 * removal. Ids are not checked for duplicates; lookups and removals take the first match.
 */
#include "game/ui/hud/HudPromptList.h"

#include <cstring>
#include <utility>

namespace zyn {

bool HudPromptList::Append(int32_t id, EventId filter, int32_t priority, bool blink, const char* label) {
  if (IsFull()) return false;
  HudPrompt& entry = entries_[count_++];
  entry.id = id;
  entry.filter = filter;
  entry.priority = priority;
  entry.blink = blink;
  entry.label.Clear();
  if (label != nullptr) {
    const uint32_t length = static_cast<uint32_t>(std::strlen(label));
    // The extra element holds the terminator, so "Climb" takes 6.
    entry.label.Resize(length + 1, '\0');
    std::memcpy(entry.label.Data(), label, length);
  }
  return true;
}

int32_t HudPromptList::IndexOf(int32_t id) const {
  for (uint32_t i = 0; i < count_; ++i)
    if (entries_[i].id == id) return static_cast<int32_t>(i);
  return kNotFound;
}

bool HudPromptList::Remove(int32_t id) {
  const int32_t index = IndexOf(id);
  if (index == kNotFound) return false;
  const uint32_t last = count_ - 1;
  // Must come before the move, or the prompt moved into this slot would pass for the shown one.
  if (shown == index) shown = kNotFound;
  if (static_cast<uint32_t>(index) != last) {
    entries_[index] = std::move(entries_[last]);
    // With three prompts and index 2 shown, removing index 0 makes shown 0.
    if (shown == static_cast<int32_t>(last)) shown = index;
  }
  entries_[last] = HudPrompt{};
  count_ = last;
  return true;
}

int32_t HudPromptList::HighestPriority() const {
  int32_t best = kNotFound;
  for (uint32_t i = 0; i < count_; ++i)
    if (best == kNotFound || entries_[i].priority > entries_[best].priority) best = static_cast<int32_t>(i);
  return best;
}

}  // namespace zyn
