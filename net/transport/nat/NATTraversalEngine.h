#pragma once
// The bookkeeping of traversals towards peers behind address translation: the probes that
// found a peer's answering URL and the URLs waiting for a traversal. Requests are handled
// only while a traversal component is attached; none is in this program, so every request
// is answered as not handled and the connection job tries the URLs directly.
//
//   Corvane::NATTraversalEngine& nat = *network->GetNATTraversalEngine();
//   if (!nat.RequestTraversal(publicURL)) tryDirectly();
//   Corvane::StationURL probed;
//   if (nat.GetProbedURL(peerURL, probed)) peerURL = probed;
//
// Every operation takes the kit's main lock.

#include <cstdint>

#include "net/kit/calls/CallContext.h"
#include "net/transport/nat/URLProbe.h"
#include "net/transport/urls/StationURLList.h"

namespace Corvane {

/// A component that carries out traversals (fills the probes, consumes the pending ones).
class NATTraversalComponent {
 public:
  virtual ~NATTraversalComponent() = default;
};

class NATTraversalEngine {
 public:
  /// How long a probe that was asked for again waits for its next run.
  static constexpr uint32_t kProbeRefreshMs = 60000;

  NATTraversalEngine() = default;
  virtual ~NATTraversalEngine() = default;
  NATTraversalEngine(const NATTraversalEngine&) = delete;
  NATTraversalEngine& operator=(const NATTraversalEngine&) = delete;

  /// False without a component; otherwise a traversal towards every public URL, true.
  virtual bool ProcessURLs(const StationURLList& urls);
  /// False without a component or for a URL without "RVCID"; otherwise RefreshProbe with
  /// queueing, true.
  virtual bool RequestTraversal(const StationURL& url);
  /// Does nothing: true.
  virtual bool Start() { return true; }
  virtual bool Stop() { return true; }

  /// False without a component. A known probe is put off by a minute (false); an unknown
  /// URL answers true and is queued when asked.
  bool RefreshProbe(const StationURL& url, bool queue);
  /// Appends a copy when its "RVCID" is not 0.
  void QueueTraversal(const StationURL& url);
  /// The URL a probe of the peer found when it differs from the one asked about; the out
  /// URL is untouched otherwise.
  bool GetProbedURL(const StationURL& url, StationURL& probed);

  /// The component the engine hands traversals to (null: none, the default).
  void AttachComponent(NATTraversalComponent* component);
  uint32_t GetLocalRVConnectionID() const { return localRVConnectionId_; }
  URLProbeList& GetProbes() { return probes_; }
  const StationURLList& GetPendingTraversals() const { return pending_; }
  CallContext& GetCallContext() { return callContext_; }

 private:
  uint32_t localRVConnectionId_ = 0;
  URLProbeList probes_;
  NATTraversalComponent* component_ = nullptr;  // not owned
  StationURLList pending_;
  CallContext callContext_;
};

}  // namespace Corvane
