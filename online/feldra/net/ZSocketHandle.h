#pragma once
// The network layer's plain socket: a stream or datagram socket with its own connect
// steps, raw sends and receives, waits, and the error kind of its last failure (each kind
// recorded through the socket error hook). Datagrams go through the platform's sockets,
// so the loopback guard holds for them as for every socket; a stream connects only to
// the loopback while the guard holds. A datagram handle may carry a SOCKS5 relay: each
// datagram then travels wrapped in the relay header. IPv4 only. HTTP traffic does not
// use this layer: its transfers are libcurl's.
//
//   Feldra::ZSocketHandle* handle = Feldra::ZSocketHandle::Open(Feldra::ZSocketHandle::kDatagram, true);
//   handle->Connect(address, 4242);
//   handle->SendRaw("ping", 4);
//   Feldra::ZSocketHandle::Free(handle);

#include <cstdint>

#include "online/feldra/net/ZNetAddress.h"
#include "platform/net/UdpSocket.h"

namespace Feldra {

class ZSocketHandle {
 public:
  enum Kind : int32_t { kDatagram = 0, kStream = 2 };
  enum ConnectState : int32_t { kCreated = 1, kReadyToConnect = 2, kConnected = 3, kClosed = 5 };
  static constexpr int32_t kConnectTimeoutMs = 30000;
  static constexpr int32_t kProxyDone = 18;

  /// A new handle, or null when the kind is neither or no socket can be had.
  static ZSocketHandle* Open(int32_t kind, bool nonBlocking);
  /// Frees the handle and its relay's.
  static void Free(ZSocketHandle* handle);
  ~ZSocketHandle();
  ZSocketHandle(const ZSocketHandle&) = delete;
  ZSocketHandle& operator=(const ZSocketHandle&) = delete;

  /// Closes the relay first, then the socket: closed state, kind 4 (no hook call).
  bool Close();
  /// Shuts both directions down; a kind other than 0 is recorded.
  void Shutdown(int32_t kind);
  bool IsOpen() const;
  /// A blocking handle's limits: the connect's (0: none) and each send's and receive's;
  /// false on a non-blocking handle.
  bool SetTimeouts(int32_t sendMs, int32_t receiveMs, int32_t connectMs);
  /// The connect a caller makes: one step on a non-blocking handle (true while in
  /// progress, with kind 3), steps until connected, failed or timed out on a blocking one.
  bool Connect(const ZNetAddress& address, uint16_t port);
  /// 0 ready, 3 timed out, 1 failed; -1 ms waits without limit.
  int32_t WaitReadable(int32_t milliseconds);
  int32_t WaitWritable(int32_t milliseconds);
  /// Bytes sent or received; 0 with the kind recorded on failure.
  uint32_t SendRaw(const void* bytes, uint32_t length);
  uint32_t ReceiveRaw(void* buffer, uint32_t size);
  /// The socket's own address and port (host order); false when it has none.
  bool LocalAddress(ZNetAddress* address, uint16_t* port);

  int32_t GetKind() const { return kind_; }
  int32_t GetConnectState() const { return connectState_; }
  int32_t GetLastError() const { return lastError_; }
  bool IsNonBlocking() const { return nonBlocking_; }
  /// Records the kind and, unless it is 0, calls the hook.
  void Fail(int32_t kind);

  // The proxy negotiation's step and counter, and a datagram handle's SOCKS5 relay: the
  // control connection, and the destination every wrapped datagram names.
  int32_t proxyState = 0;
  int32_t proxyCounter = 0;
  ZSocketHandle* relay = nullptr;
  ZNetAddress relayAddress;
  uint16_t relayPort = 0;

 private:
  template <typename T, typename... Args>
  friend T* New(Args&&... args);
  ZSocketHandle(int32_t kind, bool nonBlocking) : kind_(kind), nonBlocking_(nonBlocking) {}
  bool ConnectStep(const ZNetAddress& address, uint16_t port);
  bool ConnectStream(const ZNetAddress& address, uint16_t port);
  uint32_t SendDatagram(const void* bytes, uint32_t length);
  uint32_t ReceiveDatagram(void* buffer, uint32_t size);
  int32_t Wait(bool readable, int32_t milliseconds);
  int Descriptor() const;

  int32_t kind_;
  bool nonBlocking_;
  int32_t connectState_ = kCreated;
  int32_t lastError_ = 0;
  int32_t connectTimeoutMs_ = kConnectTimeoutMs;
  int stream_ = -1;
  platform::UdpSocket datagram_;
  platform::UdpEndpoint peer_;  // a datagram handle's connected peer
};

}  // namespace Feldra
