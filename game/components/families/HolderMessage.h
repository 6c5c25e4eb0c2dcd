#pragma once
// The record of the messages that hand an object to a holder (gear items' attach, portables'
// take and hand-over): the holder and the bone it holds the object at. A run-time record.
//
//   zyn::HolderMessage take;
//   take.holder = player;  take.bone = handBone;
//   zyn::Instance::SendMessage(crate, zyn::kObjectPickupId, &take);

#include <cstdint>

namespace zyn {

class Instance;

struct HolderMessage {
  uint32_t words[3] = {};
  int16_t bone = 0;
  Instance* holder = nullptr;
};

/// The record of messages that name an instance as their target (placing onto it), or that
/// tell a holder which object went to or came from which instance.
struct InstancePairMessage {
  Instance* first = nullptr;
  Instance* second = nullptr;
};

}  // namespace zyn
