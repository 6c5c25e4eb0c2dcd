#include "net/transport/nat/URLProbe.h"

namespace Corvane {

URLProbe* FindProbe(URLProbeList& probes, const StationURL& url) {
  const String address = url.GetAddress();
  const uint32_t id = url.GetRVConnectionID();
  for (URLProbe& probe : probes) {
    if (probe.url.GetAddress() == address && probe.url.GetRVConnectionID() == id) return &probe;
  }
  return nullptr;
}

}  // namespace Corvane
