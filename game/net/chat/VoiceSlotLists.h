#pragma once
// The blocked-communication bookkeeping of voice chat, per local user slot (four, of which a
// PC uses slot 0): the users a remote user asked this station not to block (those who sent
// the list holding the zero id), a first list only ever emptied, and the derived list made
// from both and every user the stations announced. The calls that carry blocked lists write
// it; whom a station hears is decided elsewhere (the hearing rule and the mute list), so
// nothing reads it to decide.
//
//   lists.ApplyBlockedComm(sender, blocked);   lists.Rebuild(stations);
//   lists.RemoveUsers(leftUsers);              // a station's users went away

#include <cstdint>
#include <vector>

namespace zyn {

class VoiceSlotLists {
 public:
  static constexpr uint32_t kSlots = 4;
  /// The slot of the one local user a PC has.
  static constexpr uint32_t kPcSlot = 0;

  /// One station's announced voice users (its block-table entry).
  struct StationUsers {
    uint32_t station = 0;
    std::vector<uint64_t> users;
    bool devicePresent = false;
  };

  VoiceSlotLists();
  bool IsSlotUsed(uint32_t slot) const { return slot < kSlots && used_[slot] != 0; }
  /// The sender's blocked list: in every used slot the sender is listed when the list holds
  /// the zero id, and unlisted otherwise.
  void ApplyBlockedComm(uint64_t sender, const std::vector<uint64_t>& blocked);
  /// Every used slot's derived list: its two lists and the stations' users, sorted, once each.
  void Rebuild(const std::vector<StationUsers>& stations);
  /// The users leave every list of every slot.
  void RemoveUsers(const std::vector<uint64_t>& users);
  /// The slot's lists (empty past the last slot).
  const std::vector<uint64_t>& FirstList(uint32_t slot) const;
  const std::vector<uint64_t>& Unblocked(uint32_t slot) const;
  const std::vector<uint64_t>& Derived(uint32_t slot) const;
  /// Whether the lists changed since last asked; asking clears the mark.
  bool TakeChanged();

 private:
  struct Slot {
    std::vector<uint64_t> first;
    std::vector<uint64_t> unblocked;
    std::vector<uint64_t> derived;
  };
  const Slot& At(uint32_t slot) const;

  uint8_t used_[kSlots] = {};
  Slot slots_[kSlots];
  uint8_t changed_ = 0;
};

}  // namespace zyn
