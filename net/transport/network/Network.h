#pragma once
// The transport layer of a kit instance: the UDP transport and the NAT traversal engine,
// the compression and cipher of the matchmaking stream types, the connectivity manager and
// the list of the local station's URLs that the transport publishes. It stands in slot 1
// of the kit instance and is shared by reference.
//
//   Corvane::Network* network = Corvane::Network::AcquireNetwork();   // made and started
//   network->GetTransport()->Listen(0, &port, true, owner);          // URLs published
//   network->SortPeerURLs(peerURLs);
//   Corvane::Network::ReleaseNetwork();                                // the last one destroys it

#include <cstdint>

#include "net/kit/instances/InstanceControl.h"
#include "net/kit/memory/RefCountedObject.h"
#include "net/kit/threads/CriticalSection.h"
#include "net/transport/adapter/ConnectivityManager.h"
#include "net/transport/ciphers/TwofishEncryption.h"
#include "net/transport/urls/StationURLList.h"

namespace Corvane {

class NATTraversalEngine;
class UDPTransport;
class ZLibCompression;

class Network : public RefCountedObject {
 public:
  static constexpr uint32_t kSlot = 1;

  /// The instance's network with a new reference, or a new one (which acquires the kit core).
  static Network* AcquireNetwork();
  /// Drops one reference of the instance's network.
  static void ReleaseNetwork();
  /// The instance's network without a new reference; null when none.
  static Network* GetInstance();

  /// Appends a copy unless an equal URL is listed.
  void AddLocalURL(const StationURL& url);
  /// Removes the first URL with the same address and port; false when none.
  bool RemoveLocalURL(const StationURL& url);
  /// Orders a peer's URLs against the local ones with the current adapter.
  void SortPeerURLs(StationURLList& peerURLs);
  /// A copy of the local URLs.
  StationURLList GetLocalURLs();

  UDPTransport* GetTransport() const { return transport_; }
  NATTraversalEngine* GetNATTraversalEngine() const { return nat_; }
  ConnectivityManager& GetConnectivityManager() { return connectivity_; }
  TwofishEncryption& GetCipher() { return cipher_; }

 private:
  Network();
  ~Network() override;
  /// Keys the cipher from stream type 3's key text when it has one, and installs it for
  /// types 2 and 3 either way.
  void SetupStreamCiphers();

  PseudoSingleton registration_{kSlot};
  CriticalSection urlLock_;
  StationURLList localURLs_;
  ConnectivityManager connectivity_;
  TwofishEncryption cipher_;
  UDPTransport* transport_ = nullptr;
  NATTraversalEngine* nat_ = nullptr;
  ZLibCompression* compression_ = nullptr;
};

}  // namespace Corvane
