#pragma once
// What carries the kit's datagrams and what the local station's URLs look like. The
// built-in adapter is plain UDP: one "prudp" URL per local interface, peers reached at their
// IP addresses. Another adapter (the store's peer-to-peer channel) replaces it and brings
// its own socket driver.
//
//   Corvane::RegisterTransportAdapter(&storeAdapter);   // its driver becomes current
//   Corvane::StationURLList urls;
//   Corvane::GetTransportAdapter().GetLocalURLs(urls);
//   Corvane::GetTransportAdapter().SortURLs(localURLs, peerURLs);
//
// The current adapter is process-wide and never null: the built-in one until another is
// registered.

#include <cstdint>

#include "net/transport/urls/StationURLList.h"

namespace Corvane {

class CallContext;
class SocketDriver;

class TransportAdapter {
 public:
  /// The adapter carries the driver (null: the platform's sockets).
  explicit TransportAdapter(SocketDriver* driver = nullptr) : driver_(driver) {}
  virtual ~TransportAdapter() = default;
  TransportAdapter(const TransportAdapter&) = delete;
  TransportAdapter& operator=(const TransportAdapter&) = delete;

  /// Appends one "prudp" URL (port 0) per local interface that is not a loopback one, or
  /// the first interface's when there is none such; false with a Warning without any.
  virtual bool GetLocalURLs(StationURLList& urls);
  /// Completes the call context at once with success.
  virtual void ResolveURL(CallContext& context, const StationURL& url);
  /// An end point of the URL is being destroyed.
  virtual void OnEndPointClosed(const StationURL&) {}
  /// Orders the peer's URLs for trying: contradicting "RVCID"s dropped, then the private
  /// ones kept only when the peer shares a public address with this station.
  virtual void SortURLs(const StationURLList& localURLs, StationURLList& peerURLs);
  /// Whether the address a peer connected from may join that peer's URLs.
  virtual bool IsSourceURLUsable(const StationURL&) { return true; }
  /// The URL's address in host order.
  virtual uint32_t GetURLAddress(const StationURL& url);
  /// What tells the machine of a station apart, from the station's first local URL: its
  /// address, so stations of one machine share it.
  virtual uint32_t GetMachineUID(const StationURL& url) { return GetURLAddress(url); }
  virtual void Initialize() {}
  virtual void Terminate() {}

  SocketDriver* GetSocketDriver() const { return driver_; }

 private:
  SocketDriver* driver_;
};

/// The peer's private URLs stay (first) only when one of its public addresses is a local
/// one; its public URLs always stay. A peer without public URLs keeps its list.
void FilterPeerURLs(const StationURLList& localURLs, StationURLList& peerURLs);

/// The current adapter: the built-in one until another is registered.
TransportAdapter& GetTransportAdapter();
/// Makes the adapter current (null: the built-in one), installs its socket driver when it
/// carries one, and initialises it.
void RegisterTransportAdapter(TransportAdapter* adapter);

}  // namespace Corvane
