#pragma once
// Message channels: script objects that know nothing of each other exchange messages by
// channel name. Each member joins with a mode saying whether it sends, receives or both;
// a send reaches every member that receives, in join order. The registry is made once at
// game initialisation; a channel lives while it has members.
//
//   zyn::CreateMessageChannelRegistry();
//   zyn::MessageChannel* doors = zyn::JoinMessageChannel("doors", &member);
//   zyn::SendOnMessageChannel(doors, kOpen, &payload, &member);
//   zyn::LeaveMessageChannel(doors, &member);          // the last one out frees the channel

#include <cstdint>

namespace zyn {

/// What a member does on a channel.
enum class MessageChannelMode : uint32_t {
  kSendOnly = 0,
  kReceiveOnly = 1,
  kSendAndReceive = 2,            ///< never hears its own messages
  kSendAndReceiveOwn = 3,         ///< hears its own messages too
};

/// A member of message channels.
class IMessageChannelReferrer {
 public:
  virtual ~IMessageChannelReferrer() = default;
  /// A message sent on a channel the member receives on.
  virtual void Receive(uint32_t message, void* data) = 0;
  /// The member's mode on every channel it joins.
  virtual MessageChannelMode GetMode() const = 0;
};

struct MessageChannel;

/// Makes the empty registry (game initialisation); channels left from before are freed.
void CreateMessageChannelRegistry();
/// Frees every channel and the registry (teardown).
void DestroyMessageChannelRegistry();
/// The channel named exactly `name` (case counts), made when none exists, with `member`
/// appended to its members. Null for a null name or member.
MessageChannel* JoinMessageChannel(const char* name, IMessageChannelReferrer* member);
/// Removes the first entry of `member`; a channel left empty is unlinked and freed.
void LeaveMessageChannel(MessageChannel* channel, IMessageChannelReferrer* member);
/// Delivers (message, data) to every receiving member in join order; false (nothing sent)
/// when the sender's mode does not send.
bool SendOnMessageChannel(MessageChannel* channel, uint32_t message, void* data,
                          const IMessageChannelReferrer* sender);
/// The channel's name; its member count; the registry's channel count (diagnostics, tests).
const char* GetMessageChannelName(const MessageChannel* channel);
uint32_t GetMessageChannelMemberCount(const MessageChannel* channel);
uint32_t GetMessageChannelCount();

}  // namespace zyn
