#include "net/transport/network/Network.h"

#include <atomic>

#include "net/kit/core/Core.h"
#include "net/kit/instances/InstanceControl.h"
#include "net/transport/adapter/TransportAdapter.h"
#include "net/transport/compression/ZLibCompression.h"
#include "net/transport/keys/Key.h"
#include "net/transport/nat/NATTraversalEngine.h"
#include "net/transport/streams/StreamSettings.h"
#include "net/transport/udp/UDPTransport.h"

namespace Corvane {

namespace {

// The ANSI code page keeps the characters below 256 and has no others.
constexpr char16_t kFirstNonAnsi = 0x100;
constexpr uint8_t kUnmappable = '?';

// The registered network, read without the instance lock: the transport looks it up under
// the kit's main lock, and the instance lock comes before that one.
std::atomic<Network*> gRegisteredNetwork{nullptr};

}  // namespace

Network* Network::GetInstance() { return gRegisteredNetwork.load(std::memory_order_acquire); }

Network* Network::AcquireNetwork() {
  ScopedCS hold(GetInstanceLock());
  if (Network* network = GetInstance()) {
    network->AddRef();
    return network;
  }
  return new Network;
}

void Network::ReleaseNetwork() {
  Network* network = nullptr;
  {
    ScopedCS hold(GetInstanceLock());
    network = GetInstance();
  }
  if (network != nullptr) network->Release();
}

Network::Network() {
  registration_.SetObject(this);
  gRegisteredNetwork.store(this, std::memory_order_release);
  Core::Acquire();
  RegisterTransportAdapter(nullptr);  // the built-in one; the game may register another later
  transport_ = new UDPTransport;
  transport_->Start();
  nat_ = new NATTraversalEngine;
  nat_->Start();
  compression_ = new ZLibCompression;
  StreamSettings::ForType(kStreamTypeRV).compression = compression_;
  StreamSettings::ForType(kStreamTypeRVSec).compression = compression_;
  SetupStreamCiphers();
}

Network::~Network() {
  gRegisteredNetwork.store(nullptr, std::memory_order_release);
  nat_->Stop();
  delete nat_;
  delete transport_;
  Core::ReleaseInstance();
  GetTransportAdapter().Terminate();
  StreamSettings::ForType(kStreamTypeRVSec).compression = nullptr;
  StreamSettings::ForType(kStreamTypeRV).compression = nullptr;
  delete compression_;
  StreamSettings::ForType(kStreamTypeRVSec).encryption = nullptr;
  StreamSettings::ForType(kStreamTypeRV).encryption = nullptr;
  // An encryption installed for stream type 1 is handed to the network.
  StreamSettings& doSettings = StreamSettings::ForType(kStreamTypeDO);
  delete doSettings.encryption;
  doSettings.encryption = nullptr;
}

void Network::SetupStreamCiphers() {
  const StreamSettings& rvSec = StreamSettings::ForType(kStreamTypeRVSec);
  if (rvSec.keyText[0] != u'\0') {
    uint8_t ansi[TwofishEncryption::kKeyLength];
    uint32_t length = 0;
    while (length < TwofishEncryption::kKeyLength && rvSec.keyText[length] != u'\0') {
      const char16_t c = rvSec.keyText[length];
      ansi[length++] = c < kFirstNonAnsi ? static_cast<uint8_t>(c) : kUnmappable;
    }
    Key key;
    key.Assign(ansi, length);
    cipher_.SetKey(key);
  }
  StreamSettings::ForType(kStreamTypeRVSec).encryption = &cipher_;
  StreamSettings::ForType(kStreamTypeRV).encryption = &cipher_;
}

void Network::AddLocalURL(const StationURL& url) {
  ScopedCS hold(urlLock_);
  for (const StationURL& listed : localURLs_) {
    if (listed == url) return;
  }
  localURLs_.push_back(url);
}

bool Network::RemoveLocalURL(const StationURL& url) {
  ScopedCS hold(urlLock_);
  for (auto at = localURLs_.begin(); at != localURLs_.end(); ++at) {
    if (at->IsSameAddress(url)) {
      localURLs_.erase(at);
      return true;
    }
  }
  return false;
}

void Network::SortPeerURLs(StationURLList& peerURLs) {
  ScopedCS hold(urlLock_);
  GetTransportAdapter().SortURLs(localURLs_, peerURLs);
}

StationURLList Network::GetLocalURLs() {
  ScopedCS hold(urlLock_);
  return localURLs_;
}

}  // namespace Corvane
