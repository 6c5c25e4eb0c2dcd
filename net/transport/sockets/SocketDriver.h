#pragma once
// The hook through which a transport adapter replaces the platform's sockets by another
// socket back end (the store's peer-to-peer channel). While a driver is installed, every
// kit socket made after it goes through a driver socket.
//
//   Corvane::SetSocketDriver(&storeDriver);   // by the adapter that carries it
//
// Addresses travel as records in host order; calls answer a status.

#include <cstdint>

namespace Corvane {

class SocketDriver {
 public:
  enum Status : uint32_t { kDone = 0, kFailed = 1, kInProgress = 2, kInProgressToo = 3 };

  /// An IPv4 address and port in host order.
  struct AddressRecord {
    uint32_t address = 0;
    uint16_t port = 0;
  };

  class Socket {
   public:
    virtual ~Socket() = default;
    /// `stream` is true for a stream socket, false for a datagram one.
    virtual bool Open(bool stream) = 0;
    virtual void Close() = 0;
    /// On success the record holds the address and port in use.
    virtual bool Bind(AddressRecord& address) = 0;
    virtual uint32_t RecvFrom(void* buffer, uint32_t capacity, AddressRecord& from, uint32_t& received) = 0;
    virtual uint32_t SendTo(const void* buffer, uint32_t length, const AddressRecord& to, uint32_t& sent) = 0;
    virtual uint32_t Recv(void* buffer, uint32_t capacity, uint32_t& received) = 0;
    virtual uint32_t Send(const void* buffer, uint32_t length, uint32_t& sent) = 0;
  };

  /// One socket a wait asks about, and what it found.
  struct SelectEntry {
    Socket* socket = nullptr;
    bool wantsWrite = false;
    bool readable = false;
    bool writable = false;
  };

  virtual ~SocketDriver() = default;
  virtual Socket* CreateSocket() = 0;
  virtual void DestroySocket(Socket* socket) = 0;
  /// Waits up to the time-out for the entries; false on a time-out or failure.
  virtual bool Select(SelectEntry* entries, uint32_t count, uint32_t timeoutMs) = 0;
};

/// The installed driver, or null: the platform's sockets.
SocketDriver* GetSocketDriver();
/// Installs a driver (null: the platform's sockets again); answers the previous one.
SocketDriver* SetSocketDriver(SocketDriver* driver);

}  // namespace Corvane
