#pragma once
// Connecting a network-layer handle under the proxy the system names. Under a SOCKS5
// proxy a stream handle asks the proxy to connect it; a datagram handle opens a control
// connection, asks for a UDP association and then sends every datagram to the relay the
// proxy answered, wrapped in the relay header naming its destination. Otherwise handles
// connect directly (HTTP traffic, which tunnels, is libcurl's). Non-blocking handles move
// one step a call: true while under way.
//
//   while (Feldra::SecureConnect(*handle, address, port) && handle->GetConnectState() != 3) wait;

#include <cstdint>

#include "online/feldra/net/ZNetAddress.h"
#include "online/feldra/net/ZSocketHandle.h"

namespace Feldra {

enum class SocksCommand : uint8_t { kConnect = 1, kUdpAssociate = 3 };

/// One step of the SOCKS5 negotiation on `control` toward the proxy: no authentication,
/// then `command` for the address and port. Done at state 18; false on a mismatch, a
/// failed send, or nothing to read (kind 3 then: the caller steps again later).
bool StepSocks5(ZSocketHandle& control, SocksCommand command, const ZNetAddress& proxy, uint16_t proxyPort,
                const ZNetAddress& address, uint16_t port);

/// Connects the handle to the address and port, through the proxy where one applies.
bool SecureConnect(ZSocketHandle& handle, const ZNetAddress& address, uint16_t port);

}  // namespace Feldra
