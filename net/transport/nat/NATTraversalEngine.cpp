/*
 * Keeps the list of URLs waiting for traversal and extends probes that already exist. Requests
 * pass through RefreshProbe, which either renews a matching probe or queues the URL. Each method
 * takes the main lock and some call one another while holding it, so the lock must allow nested
 * holds by one thread.
 */
#include "net/transport/nat/NATTraversalEngine.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/time/KitClock.h"

namespace Corvane {

bool NATTraversalEngine::ProcessURLs(const StationURLList& urls) {
  MainLockHold hold;
  if (component_ == nullptr) return false;
  for (const StationURL& url : urls) {
    if (IsPublicURL(url)) RequestTraversal(url);
  }
  return true;
}

bool NATTraversalEngine::RequestTraversal(const StationURL& url) {
  MainLockHold hold;
  if (component_ == nullptr || url.GetRVConnectionID() == 0) return false;
  // The result is ignored: renewing an existing probe counts as success just as queueing does.
  RefreshProbe(url, true);
  return true;
}

bool NATTraversalEngine::RefreshProbe(const StationURL& url, bool queue) {
  MainLockHold hold;
  if (component_ == nullptr) return false;
  if (URLProbe* probe = FindProbe(probes_, url)) {
    probe->nextProbeTime = Time{GetKitTime() + kProbeRefreshMs};
    return false;
  }
  if (queue) QueueTraversal(url);
  return true;
}

void NATTraversalEngine::QueueTraversal(const StationURL& url) {
  MainLockHold hold;
  if (url.GetRVConnectionID() != 0) pending_.push_back(url);
}

bool NATTraversalEngine::GetProbedURL(const StationURL& url, StationURL& probed) {
  MainLockHold hold;
  URLProbe* probe = FindProbe(probes_, url);
  // Succeeds only when the matching probe holds a URL that differs from the one asked about;
  // otherwise the output is left untouched.
  if (probe == nullptr || !(probe->url != url)) return false;
  probed = probe->url;
  return true;
}

void NATTraversalEngine::AttachComponent(NATTraversalComponent* component) {
  MainLockHold hold;
  component_ = component;
}

}  // namespace Corvane
