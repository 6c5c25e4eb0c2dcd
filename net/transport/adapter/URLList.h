#pragma once
// The URLs of one station with the "RVCID" they share: a URL whose non-zero "RVCID"
// contradicts the list's is refused, so a list never mixes two stations.
//
//   Corvane::URLList peer(receivedURLs);   // contradicting URLs are dropped
//   for (const Corvane::StationURL& url : peer.GetURLs()) ...

#include <cstdint>

#include "net/transport/urls/StationURLList.h"

namespace Corvane {

class URLList {
 public:
  URLList() = default;
  /// Adds the URLs in order.
  explicit URLList(const StationURLList& urls);

  /// Appends a copy; false when its "RVCID" is not 0 and differs from the list's non-zero one.
  bool Add(const StationURL& url);
  /// The first non-zero "RVCID" added (0 until one is).
  uint32_t GetRVConnectionID() const { return rvConnectionId_; }
  const StationURLList& GetURLs() const { return urls_; }
  StationURLList& GetURLs() { return urls_; }

 private:
  StationURLList urls_;
  uint32_t rvConnectionId_ = 0;
};

}  // namespace Corvane
