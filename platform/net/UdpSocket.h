#pragma once
// Non-blocking IPv4 UDP sockets with broadcast, and a wait for any of several to become
// ready. While the loopback guard is on (VALLORN_TEST, set by CTest for every test, or
// VALLORN_NET_LOOPBACK_ONLY) a send to any address outside 127.0.0.0/8 fails.
//
//   platform::UdpSocket socket;
//   platform::UdpEndpoint local{0x7F000001, 0};        // host order; port 0: any
//   if (!socket.Open() || !socket.Bind(local)) return;  // local now holds the port given
//   uint32_t sent = 0;
//   int error = 0;
//   if (socket.SendTo(data, n, peer, sent, error) == platform::UdpIo::kWouldBlock) wait;

#include <cstddef>
#include <cstdint>

namespace platform {

/// An IPv4 address and port, both in host order.
struct UdpEndpoint {
  uint32_t address = 0;
  uint16_t port = 0;
};

enum class UdpIo : uint8_t { kDone, kWouldBlock, kFailed };

/// Whether sends are kept on the loopback (read once from the environment).
bool IsLoopbackOnly();
/// Whether the address (host order) lies in 127.0.0.0/8.
inline bool IsLoopbackAddress(uint32_t address) { return (address >> 24) == 127; }

class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket() { Close(); }
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  /// A non-blocking datagram socket with broadcast allowed; false when none can be had.
  bool Open();
  void Close();
  bool IsOpen() const { return handle_ >= 0; }
  /// Binds, then reads back the address and port in use into `local`.
  bool Bind(UdpEndpoint& local);
  /// The kernel buffer sizes; false with the system error in `error`. A receive buffer
  /// holds `bytes` of datagrams, whatever the kernel counts against it besides.
  bool SetReceiveBufferSize(int bytes, int& error);
  bool SetSendBufferSize(int bytes, int& error);
  /// One datagram; kWouldBlock when the socket cannot take it now. A destination outside
  /// the loopback fails while the guard is on.
  UdpIo SendTo(const void* data, uint32_t length, const UdpEndpoint& to, uint32_t& sent, int& error);
  /// One datagram into the buffer; kWouldBlock when none is there.
  UdpIo ReceiveFrom(void* data, uint32_t capacity, UdpEndpoint& from, uint32_t& received, int& error);
  int GetHandle() const { return handle_; }

 private:
  int handle_ = -1;
};

/// What a wait asks of one socket, and what it found.
struct UdpWaitEntry {
  const UdpSocket* socket = nullptr;
  bool wantsRead = false;
  bool wantsWrite = false;
  bool readable = false;
  bool writable = false;
};

/// Waits up to the time-out (ms; negative: no limit) until one socket can do what it waits
/// for; false on a time-out or a failure.
bool WaitForSockets(UdpWaitEntry* entries, size_t count, int timeoutMs);

}  // namespace platform
