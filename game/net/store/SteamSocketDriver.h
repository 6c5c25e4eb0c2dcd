#pragma once
// The kit's socket driver over the store's peer-to-peer packets: its one socket opens the
// socket context, binds by taking the session lobby's members as peers, and sends and
// receives the kit's datagrams as store packets. A wait reports at once: readable when a
// store packet waits, writable whenever asked.
//
//   Corvane::SteamSocketDriver driver;
//   Corvane::SetSocketDriver(&driver);     // by the store's transport adapter
//
// Operations on a closed socket answer 2 (receive, send) or false (select).

#include <cstdint>

#include "net/transport/sockets/SocketDriver.h"

namespace Corvane {

class SteamSocketDriver final : public SocketDriver {
 public:
  class Socket final : public SocketDriver::Socket {
   public:
    /// Opens the socket context over the store in force; true (false without a store).
    bool Open(bool stream) override;
    void Close() override;
    /// Sets up the peers from the session's lobby; the port stays the kit's.
    bool Bind(AddressRecord& address) override;
    uint32_t RecvFrom(void* buffer, uint32_t capacity, AddressRecord& from, uint32_t& received) override;
    uint32_t SendTo(const void* buffer, uint32_t length, const AddressRecord& to, uint32_t& sent) override;
    /// The store carries datagrams only.
    uint32_t Recv(void* buffer, uint32_t capacity, uint32_t& received) override;
    uint32_t Send(const void* buffer, uint32_t length, uint32_t& sent) override;
  };

  ~SteamSocketDriver() override;
  /// The driver keeps the one socket it made.
  SocketDriver::Socket* CreateSocket() override;
  void DestroySocket(SocketDriver::Socket* socket) override;
  /// Runs the store's callbacks on the main thread, polls the connectivity tests, then marks
  /// the entries; whether any was marked.
  bool Select(SelectEntry* entries, uint32_t count, uint32_t timeoutMs) override;

 private:
  Socket* socket_ = nullptr;
};

/// The lobby the socket's peers come from: the network manager's session lobby.
uint64_t GetSessionLobbyId();

}  // namespace Corvane
