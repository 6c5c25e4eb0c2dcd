#include "online/feldra/net/ZSocketHandle.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/ZStopwatch.h"
#include "online/feldra/net/RelayDatagrams.h"
#include "online/feldra/net/ResolveHost.h"
#include "online/feldra/net/SocketErrors.h"

namespace Feldra {
namespace {

constexpr int32_t kWaitReady = 0;
constexpr int32_t kWaitFailed = 1;
constexpr int32_t kWaitTimedOut = 3;
constexpr int kWritableBeforeConnectMs = 100;
constexpr int32_t kSocketMsPerSecond = 1000;
constexpr int32_t kSocketUsPerMs = 1000;

sockaddr_in SocketAddress(const ZNetAddress& address, uint16_t port) {
  sockaddr_in socketAddress{};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_port = htons(port);
  socketAddress.sin_addr.s_addr = htonl(HostOrderOf(address));
  return socketAddress;
}

bool InProgress(int error) {
  return error == EINPROGRESS || error == EALREADY || error == EAGAIN || error == EWOULDBLOCK || error == ETIMEDOUT ||
         error == EINTR;
}

}  // namespace

ZSocketHandle* ZSocketHandle::Open(int32_t kind, bool nonBlocking) {
  if (kind != kStream && kind != kDatagram) return nullptr;
  // The platform's datagram sockets never block.
  auto* handle = New<ZSocketHandle>(kind, kind == kDatagram || nonBlocking);
  if (handle == nullptr) return nullptr;
  bool opened = false;
  if (kind == kStream) {
    handle->stream_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    opened = handle->stream_ >= 0;
  } else {
    platform::UdpEndpoint any;  // bound at once: its port is what a relay is told datagrams come from
    opened = handle->datagram_.Open() && handle->datagram_.Bind(any);
    const int noBroadcast = 0;
    if (opened) setsockopt(handle->datagram_.GetHandle(), SOL_SOCKET, SO_BROADCAST, &noBroadcast, sizeof noBroadcast);
  }
  if (!opened) {
    Delete(handle);
    return nullptr;
  }
  return handle;
}

void ZSocketHandle::Free(ZSocketHandle* handle) {
  if (handle == nullptr) return;
  Free(handle->relay);
  handle->relay = nullptr;
  Delete(handle);
}

ZSocketHandle::~ZSocketHandle() {
  if (stream_ >= 0) close(stream_);
}

void ZSocketHandle::Fail(int32_t kind) {
  lastError_ = kind;
  RecordSocketError(kind);
}

bool ZSocketHandle::IsOpen() const { return kind_ == kStream ? stream_ >= 0 : datagram_.IsOpen(); }

int ZSocketHandle::Descriptor() const { return kind_ == kStream ? stream_ : datagram_.GetHandle(); }

bool ZSocketHandle::Close() {
  if (relay != nullptr && !relay->Close()) return false;
  bool closed = true;
  if (kind_ == kStream) {
    closed = stream_ >= 0 && close(stream_) == 0;
    stream_ = -1;
  } else {
    closed = datagram_.IsOpen();
    datagram_.Close();
  }
  connectState_ = kClosed;
  lastError_ = kSocketClosed;
  return closed;
}

void ZSocketHandle::Shutdown(int32_t kind) {
  if (IsOpen()) shutdown(Descriptor(), SHUT_RDWR);
  if (kind != kSocketOk) Fail(kind);
}

bool ZSocketHandle::SetTimeouts(int32_t sendMs, int32_t receiveMs, int32_t connectMs) {
  if (nonBlocking_) return false;
  connectTimeoutMs_ = connectMs;
  const auto interval = [](int32_t milliseconds) {
    return timeval{milliseconds / kSocketMsPerSecond, (milliseconds % kSocketMsPerSecond) * kSocketUsPerMs};
  };
  const timeval receive = interval(receiveMs);
  const timeval send = interval(sendMs);
  setsockopt(Descriptor(), SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive);
  setsockopt(Descriptor(), SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send);
  return true;
}

bool ZSocketHandle::ConnectStream(const ZNetAddress& address, uint16_t port) {
  if (platform::IsLoopbackOnly() && !platform::IsLoopbackAddress(HostOrderOf(address))) {
    Fail(kSocketFailed);
    return false;
  }
  WaitWritable(kWritableBeforeConnectMs);
  const sockaddr_in target = SocketAddress(address, port);
  if (connect(stream_, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
    connectState_ = kConnected;
    return true;
  }
  const int error = errno;
  if (error == EISCONN) {
    connectState_ = kConnected;
    return true;
  }
  if (nonBlocking_ && InProgress(error)) {
    Fail(kSocketWouldBlock);
    return true;
  }
  Fail(kSocketFailed);
  return false;
}

bool ZSocketHandle::ConnectStep(const ZNetAddress& address, uint16_t port) {
  switch (connectState_) {
    case kCreated:
      if (address.kind != ZNetAddress::kIpv4) {
        Fail(kSocketBadArgument);
        return false;
      }
      connectState_ = kReadyToConnect;
      return true;
    case kReadyToConnect:
      if (kind_ == kStream) return ConnectStream(address, port);
      peer_ = {HostOrderOf(address), port};
      connectState_ = kConnected;
      return true;
    case kConnected: return true;
    case kClosed: Fail(kSocketClosed); return false;
    default: Fail(kSocketFailed); return false;
  }
}

bool ZSocketHandle::Connect(const ZNetAddress& address, uint16_t port) {
  if (connectState_ == kClosed) {
    Fail(kSocketClosed);
    return false;
  }
  if (nonBlocking_) {
    const bool stepped = ConnectStep(address, port);
    if (connectState_ == kConnected) {
      lastError_ = kSocketOk;
      return true;
    }
    // A failed step keeps its own kind; one still under way says so.
    if (stepped) Fail(kSocketWouldBlock);
    return stepped;
  }
  const ZStopwatch started;
  while (ConnectStep(address, port)) {
    if (connectState_ == kConnected) {
      lastError_ = kSocketOk;
      return true;
    }
    if (connectTimeoutMs_ != 0 && started.Elapsed(ZStopwatch::kMilliseconds) >= connectTimeoutMs_) {
      Fail(kSocketFailed);
      return false;
    }
  }
  return false;
}

int32_t ZSocketHandle::Wait(bool readable, int32_t milliseconds) {
  pollfd entry{Descriptor(), static_cast<short>(readable ? POLLIN : POLLOUT), 0};
  const int ready = poll(&entry, 1, milliseconds < 0 ? -1 : milliseconds);
  if (ready < 0) return kWaitFailed;
  return ready == 0 ? kWaitTimedOut : kWaitReady;
}

int32_t ZSocketHandle::WaitReadable(int32_t milliseconds) { return Wait(true, milliseconds); }
int32_t ZSocketHandle::WaitWritable(int32_t milliseconds) { return Wait(false, milliseconds); }

uint32_t ZSocketHandle::SendRaw(const void* bytes, uint32_t length) {
  if (connectState_ == kClosed || !IsOpen()) {
    Fail(kSocketClosed);
    return 0;
  }
  if (kind_ == kDatagram) return SendDatagram(bytes, length);
  const ssize_t sent = send(stream_, bytes, length, MSG_NOSIGNAL);
  if (sent >= 0) {
    lastError_ = kSocketOk;
    return static_cast<uint32_t>(sent);
  }
  const int error = errno;
  if (error == EAGAIN || error == EWOULDBLOCK || error == ETIMEDOUT) {
    Fail(kSocketWouldBlock);
  } else if (error == EMSGSIZE) {
    Fail(kSocketMessageTooLarge);
  } else if (error == ECONNRESET || error == EPIPE) {
    Fail(kSocketClosed);
  } else {
    Fail(kSocketFailed);
  }
  return 0;
}

uint32_t ZSocketHandle::SendDatagram(const void* bytes, uint32_t length) {
  std::vector<uint8_t> wrapped;
  const void* datagram = bytes;
  uint32_t datagramLength = length;
  if (relay != nullptr) {
    wrapped.resize(kRelayHeaderBytes + length);
    datagramLength = WrapRelayDatagram(relayAddress, relayPort, bytes, length, wrapped.data());
    datagram = wrapped.data();
  }
  uint32_t sent = 0;
  int error = 0;
  switch (datagram_.SendTo(datagram, datagramLength, peer_, sent, error)) {
    case platform::UdpIo::kDone: break;
    case platform::UdpIo::kWouldBlock: Fail(kSocketWouldBlock); return 0;
    case platform::UdpIo::kFailed: Fail(error == EMSGSIZE ? kSocketMessageTooLarge : kSocketFailed); return 0;
  }
  lastError_ = kSocketOk;
  if (relay == nullptr) return sent;
  return sent >= kRelayHeaderBytes ? sent - kRelayHeaderBytes : 0;
}

uint32_t ZSocketHandle::ReceiveRaw(void* buffer, uint32_t size) {
  if (connectState_ == kClosed || !IsOpen()) {
    Fail(kSocketClosed);
    return 0;
  }
  if (kind_ == kDatagram) return ReceiveDatagram(buffer, size);
  const ssize_t got = recv(stream_, buffer, size, 0);
  if (got > 0) {
    lastError_ = kSocketOk;
    return static_cast<uint32_t>(got);
  }
  if (got == 0) {
    connectState_ = kClosed;
    Fail(kSocketClosed);
    return 0;
  }
  const int error = errno;
  if (error == EAGAIN || error == EWOULDBLOCK || error == ETIMEDOUT) {
    Fail(kSocketWouldBlock);
  } else if (error == ECONNABORTED || error == ECONNRESET) {
    connectState_ = kClosed;
    Fail(kSocketClosed);
  } else {
    Fail(kSocketFailed);
  }
  return 0;
}

uint32_t ZSocketHandle::ReceiveDatagram(void* buffer, uint32_t size) {
  std::vector<uint8_t> wrapped(relay != nullptr ? size + kRelayHeaderBytes : 0);
  void* into = relay != nullptr ? wrapped.data() : buffer;
  const uint32_t room = relay != nullptr ? size + kRelayHeaderBytes : size;
  // A connected datagram handle hears only its peer; datagrams from anyone else are passed over.
  for (;;) {
    platform::UdpEndpoint from;
    uint32_t received = 0;
    int error = 0;
    switch (datagram_.ReceiveFrom(into, room, from, received, error)) {
      case platform::UdpIo::kDone: break;
      case platform::UdpIo::kWouldBlock: Fail(kSocketWouldBlock); return 0;
      case platform::UdpIo::kFailed: Fail(kSocketFailed); return 0;
    }
    if (connectState_ == kConnected && (from.address != peer_.address || from.port != peer_.port)) continue;
    lastError_ = kSocketOk;  // a datagram cut to the buffer counts as full
    if (relay == nullptr) return received;
    if (received == 0) return 0;
    uint32_t offset = 0;
    switch (UnwrapRelayDatagram(wrapped.data(), received, &offset)) {
      case RelayDatagram::kTooShort: Fail(kSocketMessageTooLarge); return 0;
      case RelayDatagram::kDropped: continue;
      case RelayDatagram::kPayload: break;
    }
    const uint32_t payload = received - offset;
    std::copy(wrapped.begin() + offset, wrapped.begin() + offset + payload, static_cast<uint8_t*>(buffer));
    return payload;
  }
}

bool ZSocketHandle::LocalAddress(ZNetAddress* address, uint16_t* port) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (!IsOpen() || getsockname(Descriptor(), reinterpret_cast<sockaddr*>(&local), &length) != 0) return false;
  if (address != nullptr) *address = AddressFromHostOrder(ntohl(local.sin_addr.s_addr));
  if (port != nullptr) *port = ntohs(local.sin_port);
  return true;
}

}  // namespace Feldra
