#pragma once
// Where a finished request's traffic is counted: the host's resource, the URL's path and
// the bytes sent and received. The library's usage trackers count it (a host without a
// tracker counts nothing); tests install their own.
//
//   Feldra::GetUsageTracker().RecordRequest(url.Host(), url.Path(), sent, received);

#include <cstdint>

#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class IUsageTracker {
 public:
  virtual ~IUsageTracker() = default;
  virtual void RecordRequest(const ZString& host, const ZString& path, int64_t bytesSent, int64_t bytesReceived) = 0;
};

/// The installed tracker; never null.
IUsageTracker& GetUsageTracker();
/// Installs a tracker (null: the library's trackers again).
void SetUsageTracker(IUsageTracker* tracker);

}  // namespace Feldra
