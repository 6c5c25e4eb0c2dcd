#pragma once
// A way to send one object-duplication message to a whole selection of stations at once,
// installed per kit instance. While none is installed, the protocol sends the message to
// each station of the selection in turn.
//
//   Corvane::MulticastSlot().Get() = &groupSender;   // per kit instance; null: none
//   protocol.SendToSelection(stations, *message, flags);

#include <cstdint>

#include "net/kit/instances/PseudoGlobalVariable.h"

namespace Corvane {

class ByteStream;
class Selection;

class MulticastInterface {
 public:
  virtual ~MulticastInterface() = default;
  /// The message, as built (its length field and checksum not yet filled), for every
  /// station of the selection.
  virtual void SendToSelection(const Selection& stations, ByteStream& message, uint32_t flags) = 0;
};

/// The current kit instance's multicast interface (null: none installed).
PseudoGlobalVariable<MulticastInterface*>& MulticastSlot();

}  // namespace Corvane
