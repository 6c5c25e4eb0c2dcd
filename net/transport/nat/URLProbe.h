#pragma once
// What one probe of a peer found: the URL that answered and when to probe it again. The
// traversal component fills the list; the connection job asks it which URL answered.
//
//   Corvane::URLProbeList probes;
//   probes.push_back(Corvane::URLProbe{url, nextTime});
//   const Corvane::URLProbe* found = Corvane::FindProbe(probes, peerURL);

#include <list>

#include "net/kit/time/Time.h"
#include "net/transport/urls/StationURL.h"

namespace Corvane {

struct URLProbe {
  StationURL url;
  Time nextProbeTime;  // kit clock
};

using URLProbeList = std::list<URLProbe>;

/// The first probe whose URL has the URL's address text and "RVCID"; null when none.
URLProbe* FindProbe(URLProbeList& probes, const StationURL& url);

}  // namespace Corvane
