#pragma once
// Script message channels: a channel value names a channel and a mode; values of one name,
// in any objects, send integer messages with a data word to each other, and each receiving
// value's owner runs its message event at once. The value is plain words in its owner's
// member block; its membership of the world's channel is a small link object beside it, so
// a value destroyed while a message is being delivered leaves its link behind until the
// delivery ends (its later turns are skipped, and the channel lives until then).
//
//   MessageChannelNativeType descriptor(row);   // the "messagechannel" descriptor

#include <cstdint>

#include "engine/script/natives/TableNativeType.h"

namespace zyn {

struct MessageChannel;

class MessageChannelNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// With an initial record {mode, name text}: joins the channel of that name.
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

/// The channel a value has joined, or null.
MessageChannel* ChannelOfValue(const uint8_t* value);
/// The mode word of a value (-1 unset).
int32_t ChannelModeOfValue(const uint8_t* value);

}  // namespace zyn
