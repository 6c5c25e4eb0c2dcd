/*
 * Keeps sorted-out id lists per slot and a single change mark for all of them. Blocked lists edit
 * the unblocked ids at once, but the derived list follows only at the next Rebuild, while
 * RemoveUsers takes ids out of all three lists directly. Nothing here locks.
 */
#include "game/net/chat/VoiceSlotLists.h"

#include <algorithm>

namespace zyn {
namespace {

bool Holds(const std::vector<uint64_t>& list, uint64_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

void Remove(std::vector<uint64_t>& list, uint64_t id) { list.erase(std::remove(list.begin(), list.end(), id), list.end()); }

}  // namespace

// Only the PC slot is marked used, so ApplyBlockedComm and Rebuild pass over the other three.
VoiceSlotLists::VoiceSlotLists() { used_[kPcSlot] = 1; }

void VoiceSlotLists::ApplyBlockedComm(uint64_t sender, const std::vector<uint64_t>& blocked) {
  // The zero id is a flag here, not a user: {0, 7} lists the sender, while {7} or an empty list
  // unlists it.
  const bool unblocks = Holds(blocked, 0);
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    if (used_[slot] == 0) continue;
    std::vector<uint64_t>& unblocked = slots_[slot].unblocked;
    // The lookup keeps a sender that repeats its message from being listed twice.
    if (unblocks && !Holds(unblocked, sender)) unblocked.push_back(sender);
    if (!unblocks) Remove(unblocked, sender);
  }
  changed_ = 1;
}

void VoiceSlotLists::Rebuild(const std::vector<StationUsers>& stations) {
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    if (used_[slot] == 0) continue;
    Slot& lists = slots_[slot];
    std::vector<uint64_t>& derived = lists.derived;
    // Assigning the first list discards the previous result, so ids no longer in any source drop
    // out.
    derived = lists.first;
    derived.insert(derived.end(), lists.unblocked.begin(), lists.unblocked.end());
    for (const StationUsers& entry : stations) derived.insert(derived.end(), entry.users.begin(), entry.users.end());
    // Sorting must come first, because unique drops only neighbouring repeats: 5, 3, 5 becomes 3,
    // 5, 5 and then 3, 5.
    std::sort(derived.begin(), derived.end());
    derived.erase(std::unique(derived.begin(), derived.end()), derived.end());
  }
  changed_ = 1;
}

void VoiceSlotLists::RemoveUsers(const std::vector<uint64_t>& users) {
  // Unlike the other edits, this one covers unused slots too.
  for (Slot& lists : slots_)
    for (uint64_t id : users) {
      Remove(lists.first, id);
      Remove(lists.unblocked, id);
      Remove(lists.derived, id);
    }
  if (!users.empty()) changed_ = 1;
}

const VoiceSlotLists::Slot& VoiceSlotLists::At(uint32_t slot) const {
  // Static, so the references handed out for a slot past the end stay valid after the call.
  static const Slot kNone;
  return slot < kSlots ? slots_[slot] : kNone;
}

const std::vector<uint64_t>& VoiceSlotLists::FirstList(uint32_t slot) const { return At(slot).first; }
const std::vector<uint64_t>& VoiceSlotLists::Unblocked(uint32_t slot) const { return At(slot).unblocked; }
const std::vector<uint64_t>& VoiceSlotLists::Derived(uint32_t slot) const { return At(slot).derived; }

bool VoiceSlotLists::TakeChanged() {
  const bool changed = changed_ != 0;
  changed_ = 0;
  return changed;
}

}  // namespace zyn
