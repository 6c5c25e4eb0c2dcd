#include "platform/net/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/system/TestRun.h"

namespace platform {

namespace {

// How many times the bytes a receive buffer must hold it is asked for (see
// SetReceiveBufferSize).
constexpr int kReceiveChargeFactor = 2;

sockaddr_in ToSocketAddress(const UdpEndpoint& endpoint) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  address.sin_addr.s_addr = htonl(endpoint.address);
  return address;
}

UdpEndpoint FromSocketAddress(const sockaddr_in& address) {
  return UdpEndpoint{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

bool IsLoopbackOnly() {
  static const bool guarded = [] {
    const char* asked = std::getenv("VALLORN_NET_LOOPBACK_ONLY");
    return IsTestRun() || (asked != nullptr && asked[0] != 0 && std::strcmp(asked, "0") != 0);
  }();
  return guarded;
}

bool UdpSocket::Open() {
  Close();
  const int handle = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
  if (handle < 0) return false;
  const int on = 1;
  setsockopt(handle, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
  handle_ = handle;
  return true;
}

void UdpSocket::Close() {
  if (handle_ < 0) return;
  close(handle_);
  handle_ = -1;
}

bool UdpSocket::Bind(UdpEndpoint& local) {
  if (handle_ < 0) return false;
  sockaddr_in address = ToSocketAddress(local);
  if (bind(handle_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) return false;
  socklen_t length = sizeof(address);
  if (getsockname(handle_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  local = FromSocketAddress(address);
  return true;
}

bool UdpSocket::SetReceiveBufferSize(int bytes, int& error) {
  // Linux counts each queued datagram's whole kernel buffer against twice the size asked
  // for: about 2.3 KB for a 1000-byte datagram on the loopback, so 8192 bytes asked as is
  // hold seven full-size datagrams and drop the eighth. Asking for twice the bytes lets the
  // buffer hold the bytes of datagrams it is sized for.
  const int asked = bytes > INT_MAX / kReceiveChargeFactor ? INT_MAX : bytes * kReceiveChargeFactor;
  if (setsockopt(handle_, SOL_SOCKET, SO_RCVBUF, &asked, sizeof(asked)) == 0) return true;
  error = errno;
  return false;
}

bool UdpSocket::SetSendBufferSize(int bytes, int& error) {
  if (setsockopt(handle_, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof(bytes)) == 0) return true;
  error = errno;
  return false;
}

UdpIo UdpSocket::SendTo(const void* data, uint32_t length, const UdpEndpoint& to, uint32_t& sent, int& error) {
  sent = 0;
  if (IsLoopbackOnly() && !IsLoopbackAddress(to.address)) {
    error = ENETUNREACH;
    return UdpIo::kFailed;
  }
  const sockaddr_in address = ToSocketAddress(to);
  const ssize_t n = sendto(handle_, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  if (n >= 0) {
    sent = static_cast<uint32_t>(n);
    error = 0;
    return UdpIo::kDone;
  }
  error = errno;
  return WouldBlock(error) ? UdpIo::kWouldBlock : UdpIo::kFailed;
}

UdpIo UdpSocket::ReceiveFrom(void* data, uint32_t capacity, UdpEndpoint& from, uint32_t& received, int& error) {
  received = 0;
  sockaddr_in address{};
  socklen_t length = sizeof(address);
  const ssize_t n = recvfrom(handle_, data, capacity, 0, reinterpret_cast<sockaddr*>(&address), &length);
  if (n >= 0) {
    received = static_cast<uint32_t>(n);
    from = FromSocketAddress(address);
    error = 0;
    return UdpIo::kDone;
  }
  error = errno;
  return WouldBlock(error) ? UdpIo::kWouldBlock : UdpIo::kFailed;
}

bool WaitForSockets(UdpWaitEntry* entries, size_t count, int timeoutMs) {
  std::vector<pollfd> polled(count);
  for (size_t i = 0; i < count; ++i) {
    polled[i].fd = entries[i].socket != nullptr ? entries[i].socket->GetHandle() : -1;
    polled[i].events = static_cast<short>((entries[i].wantsRead ? POLLIN : 0) | (entries[i].wantsWrite ? POLLOUT : 0));
  }
  const int ready = poll(polled.data(), polled.size(), timeoutMs < 0 ? -1 : timeoutMs);
  if (ready <= 0) return false;
  for (size_t i = 0; i < count; ++i) {
    // An error or a hang-up also ends the wait: the operation then reports it.
    const short failed = POLLERR | POLLHUP;
    entries[i].readable = (polled[i].revents & (POLLIN | failed)) != 0 && entries[i].wantsRead;
    entries[i].writable = (polled[i].revents & (POLLOUT | failed)) != 0 && entries[i].wantsWrite;
  }
  return true;
}

}  // namespace platform
