/*
 * Supplies the built-in answers to the transport's platform questions: which local URLs exist, how
 * a URL is resolved and which peer URLs to try first. A registered adapter takes the place of the
 * built-in one, and callers reach whichever is current through GetTransportAdapter.
 */
#include "net/transport/adapter/TransportAdapter.h"

#include <atomic>

#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/transport/adapter/URLList.h"
#include "net/transport/sockets/LocalInterfaces.h"
#include "net/transport/sockets/SocketDriver.h"

namespace Corvane {

namespace {

TransportAdapter& BuiltInAdapter() {
  static TransportAdapter adapter;
  return adapter;
}

// Registered on the kit's thread, read by the transport's.
std::atomic<TransportAdapter*> gCurrent{nullptr};

StationURL URLOfInterface(const LocalInterface& entry) {
  StationURL url(u"prudp:/");
  InetAddress address;
  // The interface list keeps network order; the address takes host order.
  address.SetAddress(__builtin_bswap32(entry.address));
  url.SetInetAddress(address);
  return url;
}

}  // namespace

bool TransportAdapter::GetLocalURLs(StationURLList& urls) {
  LocalInterfaceList interfaces;
  FillLocalInterfaces(interfaces);
  if (interfaces.entries.empty()) {
    if (EventLog::GetInstance().Passes(kLogWarning)) {
      Trace(kLogWarning, "%s",
            "TransportAdapter::GetLocalURLs: no interface present. Check if there is at least one network adapter "
            "set up.");
    }
    return false;
  }
  const size_t before = urls.size();
  for (const LocalInterface& entry : interfaces.entries) {
    if ((entry.flags & LocalInterface::kLoopback) != 0) continue;
    urls.push_back(URLOfInterface(entry));
  }
  // The caller's list may already hold entries, so its growth is what counts. If only loopback
  // interfaces were found, the first is given rather than nothing.
  if (urls.size() == before) urls.push_back(URLOfInterface(interfaces.entries.front()));
  return true;
}

// Nothing needs resolving here, so the context is completed with success before the call returns.
void TransportAdapter::ResolveURL(CallContext& context, const StationURL&) {
  context.Reset();
  if (context.GetState() == CallContext::kIdle) context.Start();
  context.SetSuccess(Result(kOutcomeSuccess));
}

void TransportAdapter::SortURLs(const StationURLList& localURLs, StationURLList& peerURLs) {
  const URLList local(localURLs);
  URLList peer(peerURLs);
  FilterPeerURLs(local.GetURLs(), peer.GetURLs());
  peerURLs = peer.GetURLs();
}

uint32_t TransportAdapter::GetURLAddress(const StationURL& url) {
  InetAddress address;
  address.SetAddress(url.GetAddress().GetText());
  return address.GetAddress();
}

// Peers sharing a public address with this station are probably on the same local network, so
// their private URLs go first. For a public P and a private L, the list P, L becomes L, P when the
// address is shared, and just P when it is not. Without a public URL the list stays as it is.
void FilterPeerURLs(const StationURLList& localURLs, StationURLList& peerURLs) {
  bool hasPublic = false;
  bool sharesPublicAddress = false;
  for (const StationURL& peer : peerURLs) {
    if (!IsPublicURL(peer)) continue;
    hasPublic = true;
    const String address = peer.GetAddress();
    for (const StationURL& local : localURLs) {
      if (local.GetAddress() == address) {
        sharesPublicAddress = true;
        break;
      }
    }
    if (sharesPublicAddress) break;
  }
  if (!hasPublic) return;
  StationURLList ordered;
  if (sharesPublicAddress) {
    for (const StationURL& peer : peerURLs) {
      if (!IsPublicURL(peer)) ordered.push_back(peer);
    }
  }
  for (const StationURL& peer : peerURLs) {
    if (IsPublicURL(peer)) ordered.push_back(peer);
  }
  peerURLs.swap(ordered);
}

TransportAdapter& GetTransportAdapter() {
  // Acquire pairs with the release store at registration, so a thread that sees the pointer also
  // sees what was written to the adapter before it.
  TransportAdapter* current = gCurrent.load(std::memory_order_acquire);
  return current != nullptr ? *current : BuiltInAdapter();
}

// Null brings the built-in adapter back. The pointer is kept without ownership, so an adapter has
// to outlive its registration.
void RegisterTransportAdapter(TransportAdapter* adapter) {
  TransportAdapter& made = adapter != nullptr ? *adapter : BuiltInAdapter();
  gCurrent.store(&made, std::memory_order_release);
  // An adapter with no driver of its own leaves the present one in place.
  if (made.GetSocketDriver() != nullptr) SetSocketDriver(made.GetSocketDriver());
  made.Initialize();
}

}  // namespace Corvane
