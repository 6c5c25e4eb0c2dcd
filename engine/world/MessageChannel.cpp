/*
 * Keeps the named channels in one singly linked list and hands each message straight to the
 * members' Receive calls before the send returns. Joining finds a channel by a linear name search
 * or appends a new one; leaving frees it with its last member. A channel pointer therefore stays
 * valid only until that last leave, or until the registry is created or destroyed, as both of
 * these free all channels.
 */
#include "engine/world/MessageChannel.h"

#include <cstring>
#include <memory>
#include <utility>

#include "engine/core/containers/Array.h"

namespace zyn {

struct MessageChannel {
  std::unique_ptr<char[]> name;             // the channel's own copy
  Array<IMessageChannelReferrer*> members;  // in join order
  MessageChannel* next = nullptr;           // the registry's list
};

namespace {

// The registry: a plain list head, so nothing is left to free at exit.
MessageChannel* channelsHead = nullptr;

// The head moves on to the next channel before the old one is deleted, so `next` is never read
// from freed memory. Members are not owned and stay untouched.
void FreeChannels() {
  while (channelsHead != nullptr) delete std::exchange(channelsHead, channelsHead->next);
}

bool Receives(MessageChannelMode mode) {
  return mode == MessageChannelMode::kReceiveOnly || mode == MessageChannelMode::kSendAndReceive;
}

}  // namespace

void CreateMessageChannelRegistry() { FreeChannels(); }

void DestroyMessageChannelRegistry() { FreeChannels(); }

MessageChannel* JoinMessageChannel(const char* name, IMessageChannelReferrer* member) {
  if (name == nullptr || member == nullptr) return nullptr;
  // `link` is the address of the head or of some `next` field. On a miss it ends at the
  // terminating null, so the new channel is stored there, the empty list needing no special case.
  MessageChannel** link = &channelsHead;
  while (*link != nullptr && std::strcmp((*link)->name.get(), name) != 0) link = &(*link)->next;
  if (*link == nullptr) {
    *link = new MessageChannel;
    const size_t size = std::strlen(name) + 1;
    (*link)->name = std::make_unique<char[]>(size);
    std::memcpy((*link)->name.get(), name, size);
  }
  MessageChannel* found = *link;
  // Duplicates are not filtered: a member that joins twice has two entries, gets each message
  // twice and must leave twice.
  found->members.PushBack(member);
  return found;
}

void LeaveMessageChannel(MessageChannel* channel, IMessageChannelReferrer* member) {
  if (channel == nullptr) return;
  Array<IMessageChannelReferrer*>& members = channel->members;
  for (uint32_t i = 0; i < members.Count(); ++i) {
    if (members[i] == member) {
      members.EraseAt(i);
      break;
    }
  }
  // A member that was not found changes nothing while others remain.
  if (!members.IsEmpty()) return;
  MessageChannel** link = &channelsHead;
  while (*link != nullptr && *link != channel) link = &(*link)->next;
  if (*link != nullptr) *link = channel->next;
  delete channel;
}

bool SendOnMessageChannel(MessageChannel* channel, uint32_t message, void* data,
                          const IMessageChannelReferrer* sender) {
  if (channel == nullptr || sender == nullptr) return false;
  // Modes are asked for at each send, not stored at the join, so a changed mode counts from the
  // next message.
  const MessageChannelMode senderMode = sender->GetMode();
  if (senderMode == MessageChannelMode::kReceiveOnly) return false;
  if (senderMode > MessageChannelMode::kSendAndReceiveOwn) return false;
  for (IMessageChannelReferrer* member : channel->members) {
    const MessageChannelMode mode = member->GetMode();
    // The sender itself passes only in kSendAndReceiveOwn; other members pass in that mode,
    // kReceiveOnly or kSendAndReceive.
    if (mode == MessageChannelMode::kSendAndReceiveOwn || (member != sender && Receives(mode))) {
      member->Receive(message, data);
    }
  }
  // True means the sender was allowed to send, even if no member received.
  return true;
}

const char* GetMessageChannelName(const MessageChannel* channel) { return channel->name.get(); }

uint32_t GetMessageChannelMemberCount(const MessageChannel* channel) {
  return channel->members.Count();
}

uint32_t GetMessageChannelCount() {
  uint32_t count = 0;
  for (const MessageChannel* channel = channelsHead; channel != nullptr; channel = channel->next) ++count;
  return count;
}

}  // namespace zyn
