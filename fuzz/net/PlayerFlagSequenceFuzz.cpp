// A player's flag changes between her own station and the master over a channel that loses,
// duplicates and reorders calls: the owner keeps its requests pending (PendingFlagList), the
// master applies only the number after the last it applied (so none twice or out of order),
// flags updates prune what was applied and a refusal or loss makes the owner resend its
// pending list in order. Once the channel is reliable again nothing stays pending and every
// flag ends at the value the owner last asked for.
//
// Input: one byte per step; its low three bits pick the step, the rest its argument.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/net/player/PendingFlagList.h"

namespace {

constexpr uint32_t kFlags = 19;
/// Rounds of resending over a reliable channel before the flags must have settled.
constexpr int kSettleRounds = 4;
constexpr size_t kMaxInFlight = 64;

struct Call {
  int32_t index;
  bool value;
  uint32_t sequence;
};

struct Master {
  uint32_t id = 0;
  uint32_t flags = 0;
  /// The master's side of the call: only the next number.
  bool Apply(const Call& call) {
    if (call.sequence != id + 1) return false;
    flags = call.value ? flags | 1u << call.index : flags & ~(1u << call.index);
    id = call.sequence;
    return true;
  }
};

struct Owner {
  zyn::PendingFlagList pending;
  std::array<int8_t, kFlags> wanted{};  // -1 never asked, else the last value asked
  bool resend = false;
  Owner() { wanted.fill(-1); }
};

void SendPending(Owner& owner, std::vector<Call>& channel, size_t room) {
  for (const zyn::PendingFlagList::Entry& e : owner.pending.GetEntries()) {
    if (channel.size() < room) channel.push_back({e.index, e.value, e.sequence});
  }
  owner.resend = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Owner owner;
  Master master;
  std::vector<Call> channel;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t step = data[i] & 7u;
    const uint8_t argument = data[i] >> 3;
    const size_t pick = channel.empty() ? 0 : argument % channel.size();
    switch (step) {
      case 0:
      case 1: {  // the owner asks for a change
        const int32_t index = argument % kFlags;
        const bool value = step == 1;
        owner.wanted[index] = value ? 1 : 0;
        uint32_t sequence = 0;
        if (owner.pending.Request(index, value, &sequence) && channel.size() < kMaxInFlight)
          channel.push_back({index, value, sequence});
        break;
      }
      case 2:  // a call arrives; a refusal makes the owner resend
        if (!channel.empty()) {
          if (!master.Apply(channel[pick])) owner.resend = true;
          channel.erase(channel.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        break;
      case 3:  // a call is lost: its context fails
        if (!channel.empty()) {
          channel.erase(channel.begin() + static_cast<std::ptrdiff_t>(pick));
          owner.resend = true;
        }
        break;
      case 4:  // a call arrives twice
        if (!channel.empty() && channel.size() < kMaxInFlight) channel.push_back(channel[pick]);
        break;
      case 5:  // a flags update reaches the owner
        owner.pending.PruneUpTo(master.id);
        break;
      case 6:  // the owner's frame step
        if (owner.resend) SendPending(owner, channel, kMaxInFlight);
        break;
      default:  // a call overtakes the others
        if (!channel.empty()) std::swap(channel[pick], channel.back());
        break;
    }
  }
  // What is still in flight arrives late; then the channel is reliable and in order.
  for (const Call& call : channel) master.Apply(call);
  channel.clear();
  for (int round = 0; round < kSettleRounds && !owner.pending.IsEmpty(); ++round) {
    owner.pending.PruneUpTo(master.id);
    SendPending(owner, channel, SIZE_MAX);  // a reliable channel holds the whole list
    for (const Call& call : channel) master.Apply(call);
    channel.clear();
    owner.pending.PruneUpTo(master.id);
  }
  if (!owner.pending.IsEmpty()) std::abort();  // a change that can never be applied
  for (uint32_t flag = 0; flag < kFlags; ++flag) {
    if (owner.wanted[flag] >= 0 && ((master.flags >> flag & 1u) != 0) != (owner.wanted[flag] == 1)) std::abort();
  }
  return 0;
}
