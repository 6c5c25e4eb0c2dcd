#pragma once
// The action prompts a HUD player has asked for: at most 16 at once, each with the id its
// requester later removes it by, the prompt movie's filter, a priority, a blink flag and a
// label, and the state of the one the prompt movie shows (its index and its close sequence).
// The list keeps its own copy of each label, so a requester's text may go as soon as the
// request returns.
//
//   if (!record.prompts.Append(id, filter, priority, blink, "Climb")) ...   // full: refused
//   record.prompts.Remove(id);

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventId.h"

namespace zyn {

struct HudPrompt {
  int32_t id = 0;        ///< the requester's key (0: free)
  EventId filter = 0;    ///< the prompt movie's definition filter (0: free)
  int32_t priority = 0;
  bool blink = false;
  Array<char> label;     ///< zero-terminated; empty for none
  const char* Label() const { return label.Count() == 0 ? "" : label.Data(); }
};

class HudPromptList {
 public:
  static constexpr uint32_t kCapacity = 16;
  static constexpr int32_t kNotFound = -1;

  /// Appends a prompt with a copy of the label (null: empty); false, and nothing kept, when
  /// the list is full.
  bool Append(int32_t id, EventId filter, int32_t priority, bool blink, const char* label);
  /// The index of the prompt of an id; kNotFound when none.
  int32_t IndexOf(int32_t id) const;
  /// Removes the prompt of an id: the last prompt moves into its place (the shown index
  /// follows it) and the freed slot is reset; a removed shown prompt leaves none shown. False
  /// when no prompt has the id.
  bool Remove(int32_t id);
  /// The index of the prompt of highest priority, the first of equal ones; kNotFound when empty.
  int32_t HighestPriority() const;
  uint32_t Count() const { return count_; }
  bool IsFull() const { return count_ == kCapacity; }
  const HudPrompt& At(uint32_t index) const { return entries_[index]; }
  /// The shown prompt, null when none.
  const HudPrompt* Shown() const { return shown >= 0 && static_cast<uint32_t>(shown) < count_ ? &entries_[shown] : nullptr; }

  // The prompt movie's state.
  int32_t shown = kNotFound;   ///< index of the prompt the movie shows
  bool closeRequested = false;
  bool triggerSent = false;    ///< the movie was told a pass or a fail
  float closeTimer = 0.0f;     ///< seconds into the close sequence

 private:
  HudPrompt entries_[kCapacity];
  uint32_t count_ = 0;
};

}  // namespace zyn
