/*
 * Collects URLs in arrival order; the first non-zero "RVCID" binds the list: of URLs with 0, 7, 9,
 * 7 the 9 is refused.
 */
#include "net/transport/adapter/URLList.h"

namespace Corvane {

URLList::URLList(const StationURLList& urls) {
  for (const StationURL& url : urls) Add(url);
}

bool URLList::Add(const StationURL& url) {
  const uint32_t id = url.GetRVConnectionID();
  if (id != 0) {
    if (rvConnectionId_ != 0 && id != rvConnectionId_) return false;
    rvConnectionId_ = id;
  }
  urls_.push_back(url);
  return true;
}

}  // namespace Corvane
