#include "online/feldra/net/ProxyConnect.h"

#include "online/feldra/net/ProxySettings.h"
#include "online/feldra/net/ResolveHost.h"
#include "online/feldra/net/SocketErrors.h"

namespace Feldra {
namespace {

constexpr uint8_t kSocksVersion = 5;
constexpr uint8_t kNoAuthentication = 0;
constexpr uint8_t kAddressIpv4 = 1;
constexpr uint8_t kAddressDomain = 3;
constexpr uint8_t kAddressIpv6 = 4;
constexpr int32_t kIpv6Bytes = 16;
constexpr uint32_t kRequestBytes = 10;

// The negotiation's states.
enum : int32_t {
  kStart = 0,
  kGreetingVersion = 8,
  kGreetingMethod = 9,
  kRequest = 10,
  kReplyHead = 11,
  kReplyAddressType = 12,
  kReplyIpv4 = 13,
  kReplyIpv6 = 14,
  kReplyDomainLength = 15,
  kReplyDomain = 16,
  kReplyPort = 17,
};

/// The next byte from the proxy; false when none is there (or the connection failed).
bool ReadByte(ZSocketHandle& control, uint8_t* byte) { return control.ReceiveRaw(byte, 1) == 1; }

bool SendAll(ZSocketHandle& control, const uint8_t* bytes, uint32_t length) {
  return control.SendRaw(bytes, length) == length;
}

bool Mismatch(ZSocketHandle& control) {
  control.Fail(kSocketFailed);
  return false;
}

/// A datagram handle under a SOCKS5 proxy: the association first, then the relay.
bool ConnectThroughRelay(ZSocketHandle& handle, const ZNetAddress& address, uint16_t port) {
  ZNetAddress proxy;
  if (!ResolveHost(&proxy, GetProxyHost().CStr())) {
    handle.Fail(kSocketFailed);
    return false;
  }
  const auto proxyPort = static_cast<uint16_t>(GetProxyPort());
  if (handle.relay == nullptr) {
    handle.relay = ZSocketHandle::Open(ZSocketHandle::kStream, handle.IsNonBlocking());
    if (handle.relay == nullptr) {
      handle.Fail(kSocketFailed);
      return false;
    }
    handle.relayAddress = address;
    handle.relayPort = port;
  }
  ZSocketHandle& control = *handle.relay;
  if (control.proxyState == ZSocketHandle::kProxyDone) return handle.Connect(control.relayAddress, control.relayPort);
  // The association names where datagrams will come from: the control connection's own
  // address with the datagram handle's port.
  ZNetAddress local;
  uint16_t datagramPort = 0;
  if (!handle.LocalAddress(nullptr, &datagramPort) ||
      (control.GetConnectState() == ZSocketHandle::kConnected && !control.LocalAddress(&local, nullptr))) {
    handle.Fail(kSocketFailed);
    return false;
  }
  if (control.GetConnectState() != ZSocketHandle::kConnected) local = AddressFromHostOrder(0);
  if (!StepSocks5(control, SocksCommand::kUdpAssociate, proxy, proxyPort, local, datagramPort)) {
    if (control.GetLastError() == kSocketWouldBlock) {
      handle.Fail(kSocketWouldBlock);
      return true;
    }
    handle.Fail(control.GetLastError());
    return false;
  }
  // A relay answered as 0.0.0.0 is the proxy's own address.
  if (control.proxyState == ZSocketHandle::kProxyDone && HostOrderOf(control.relayAddress) == 0)
    control.relayAddress = proxy;
  handle.Fail(kSocketWouldBlock);
  return true;
}

/// A stream handle under a SOCKS5 proxy: connected once the proxy has opened the way.
bool ConnectStreamThroughSocks5(ZSocketHandle& handle, const ZNetAddress& address, uint16_t port) {
  if (handle.proxyState == ZSocketHandle::kProxyDone) return true;
  ZNetAddress proxy;
  if (!ResolveHost(&proxy, GetProxyHost().CStr())) {
    handle.Fail(kSocketFailed);
    return false;
  }
  do {
    if (!StepSocks5(handle, SocksCommand::kConnect, proxy, static_cast<uint16_t>(GetProxyPort()), address, port))
      return handle.GetLastError() == kSocketWouldBlock;
  } while (!handle.IsNonBlocking() && handle.proxyState != ZSocketHandle::kProxyDone);
  if (handle.proxyState != ZSocketHandle::kProxyDone) handle.Fail(kSocketWouldBlock);
  return true;
}

}  // namespace

bool StepSocks5(ZSocketHandle& control, SocksCommand command, const ZNetAddress& proxy, uint16_t proxyPort,
                const ZNetAddress& address, uint16_t port) {
  uint8_t byte = 0;
  switch (control.proxyState) {
    case kStart: {
      if (!control.Connect(proxy, proxyPort)) return false;
      if (control.GetConnectState() != ZSocketHandle::kConnected) return false;  // kind 3: under way
      const uint8_t greeting[] = {kSocksVersion, 1, kNoAuthentication};
      if (!SendAll(control, greeting, sizeof greeting)) return false;
      control.proxyState = kGreetingVersion;
      return true;
    }
    case kGreetingVersion:
    case kGreetingMethod:
      if (!ReadByte(control, &byte)) return false;
      if (byte != (control.proxyState == kGreetingVersion ? kSocksVersion : kNoAuthentication)) return Mismatch(control);
      ++control.proxyState;
      return true;
    case kRequest: {
      // For an association the address is the control connection's own; the port is the one passed.
      const uint8_t request[kRequestBytes] = {kSocksVersion,
                                              static_cast<uint8_t>(command),
                                              0,
                                              kAddressIpv4,
                                              address.bytes[0],
                                              address.bytes[1],
                                              address.bytes[2],
                                              address.bytes[3],
                                              static_cast<uint8_t>(port >> 8),
                                              static_cast<uint8_t>(port)};
      if (!SendAll(control, request, sizeof request)) return false;
      control.proxyState = kReplyHead;
      control.proxyCounter = 0;
      return true;
    }
    case kReplyHead: {
      const uint8_t expected[] = {kSocksVersion, 0, 0};
      if (!ReadByte(control, &byte)) return false;
      if (byte != expected[control.proxyCounter]) return Mismatch(control);
      if (++control.proxyCounter == static_cast<int32_t>(sizeof expected)) control.proxyState = kReplyAddressType;
      return true;
    }
    case kReplyAddressType:
      if (!ReadByte(control, &byte)) return false;
      control.proxyCounter = 0;
      if (byte == kAddressIpv4) {
        control.proxyState = kReplyIpv4;
      } else if (byte == kAddressDomain) {
        control.proxyState = kReplyDomainLength;
      } else if (byte == kAddressIpv6) {
        control.proxyState = kReplyIpv6;
      } else {
        return Mismatch(control);
      }
      return true;
    case kReplyIpv4:
      if (!ReadByte(control, &byte)) return false;
      if (command == SocksCommand::kUdpAssociate) control.relayAddress.bytes[control.proxyCounter] = byte;
      if (++control.proxyCounter == 4) {
        control.relayAddress.kind = ZNetAddress::kIpv4;
        control.relayAddress.marker = ZNetAddress::kFilled;
        control.proxyState = kReplyPort;
        control.proxyCounter = 0;
      }
      return true;
    case kReplyIpv6:
    case kReplyDomain:
      if (!ReadByte(control, &byte)) return false;
      if (control.proxyState == kReplyIpv6 ? ++control.proxyCounter == kIpv6Bytes : --control.proxyCounter <= 0) {
        control.proxyState = kReplyPort;
        control.proxyCounter = 0;
      }
      return true;
    case kReplyDomainLength:
      if (!ReadByte(control, &byte)) return false;
      control.proxyCounter = byte;
      control.proxyState = byte == 0 ? kReplyPort : kReplyDomain;
      return true;
    case kReplyPort:
      if (!ReadByte(control, &byte)) return false;
      if (command == SocksCommand::kUdpAssociate)
        control.relayPort = static_cast<uint16_t>(control.relayPort << 8 | byte);
      if (++control.proxyCounter == 2) {
        control.proxyState = ZSocketHandle::kProxyDone;
        control.Fail(kSocketOk);
      }
      return true;
    default: return Mismatch(control);
  }
}

bool SecureConnect(ZSocketHandle& handle, const ZNetAddress& address, uint16_t port) {
  if (GetProxyMode() != kProxySocks5) return handle.Connect(address, port);
  if (handle.GetKind() == ZSocketHandle::kDatagram) return ConnectThroughRelay(handle, address, port);
  return ConnectStreamThroughSocks5(handle, address, port);
}

}  // namespace Feldra
