#pragma once
// One UDP socket of the transport, over the platform's non-blocking sockets or, when a
// socket driver was installed when it was made, over a driver socket. Every send and
// receive is one operation slot of the transport's socket set: it completes at once or
// stays pending until the set's wait completes it.
//
//   Corvane::Socket socket;
//   socket.Open(true);
//   Corvane::InetAddress local(u"127.0.0.1", 0);
//   socket.Bind(local);                        // local holds the port in use
//   Corvane::SocketOperation* send = set.AllocateSlot();
//   socket.SendTo(data, n, peer, *send);       // complete, or pending until set.Wait

#include <cstdint>

#include "net/transport/inet/InetAddress.h"
#include "net/transport/sockets/SocketDriver.h"
#include "platform/net/UdpSocket.h"

namespace Corvane {

class Buffer;
class Socket;

/// One outstanding send or receive.
struct SocketOperation {
  enum State : uint8_t { kIdle = 0, kPending = 1, kComplete = 2 };
  enum Kind : uint8_t { kSend = 2, kReceive = 3 };
  /// The error of a failed driver call.
  static constexpr int32_t kDriverError = -1;

  uint8_t* data = nullptr;
  uint32_t length = 0;
  uint32_t transferred = 0;
  int32_t error = 0;  // 0 none, kDriverError, else the system's error number
  InetAddress* peer = nullptr;
  State state = kIdle;
  Kind kind = kSend;
  Buffer* buffer = nullptr;  // the buffer being sent or filled, when the caller gives one
  Socket* socket = nullptr;
  uint32_t position = 0;  // in the socket set
  InetAddress sendTo;     // a send's destination, kept while it is pending
};

class Socket {
 public:
  enum State : uint32_t { kOpen = 0, kBound = 1, kClosed = 3 };
  /// The datagram size the transport uses unless it says otherwise.
  static constexpr uint32_t kDefaultMaxDatagram = 1000;

  /// Takes a driver socket from the installed driver, if any.
  explicit Socket(uint32_t ownerValue = 0);
  /// Closes, and hands a driver socket back.
  ~Socket();
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  /// A datagram (or, with a driver, a stream) socket; false when none can be had.
  bool Open(bool datagram);
  /// False with a Warning naming the error; nothing to do with a driver.
  bool SetRecvBufferSize(uint32_t bytes);
  bool SetSendBufferSize(uint32_t bytes);
  /// Binds, and the address becomes the one in use.
  bool Bind(InetAddress& address);
  /// Fills the slot and sends: complete at once, or pending; false (the slot complete
  /// with the error) when the send fails.
  bool SendTo(const void* data, uint32_t length, const InetAddress& peer, SocketOperation& slot);
  bool RecvFrom(void* data, uint32_t capacity, InetAddress* source, SocketOperation& slot);
  /// The slot's error: 0 for success.
  int32_t GetOperationResult(const SocketOperation& slot) const { return slot.error; }
  void Close();

  /// Runs a pending slot's operation again now that the socket is ready for it.
  void Perform(SocketOperation& slot);

  State GetState() const { return state_; }
  const InetAddress& GetLocalAddress() const { return local_; }
  SocketDriver::Socket* GetDriverSocket() const { return driverSocket_; }
  const platform::UdpSocket& GetPlatformSocket() const { return udp_; }
  uint32_t GetOwnerValue() const { return owner_; }
  uint32_t GetMaxDatagram() const { return maxDatagram_; }
  void SetMaxDatagram(uint32_t bytes) { maxDatagram_ = bytes; }

 private:
  void Attempt(SocketOperation& slot);

  State state_ = kClosed;
  InetAddress local_;
  platform::UdpSocket udp_;
  bool datagram_ = true;
  uint32_t owner_;
  uint32_t maxDatagram_ = kDefaultMaxDatagram;
  SocketDriver* driver_;
  SocketDriver::Socket* driverSocket_ = nullptr;
};

}  // namespace Corvane
