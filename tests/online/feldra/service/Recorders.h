/*
 * Turns the notices of path, status-check and cached-object listeners into plain vectors that a
 * test can read once the notice queue has been delivered. A recorder hands out a listener bound to
 * its own address, so it has to stay in place and live as long as a notice may still reach it.
 */
#pragma once
// Listeners of the data service's tests: each records what it heard.

#include <string>
#include <vector>

#include "online/feldra/odata/IDataService.h"
#include "online/feldra/odata/IMetadataLookup.h"
#include "online/feldra/service/ZDataService.h"

namespace feldra_test {

struct Heard {
  int32_t httpStatus = 0;
  int32_t serverError = 0;
  int32_t result = 0;
  int32_t state = 0;
  std::string url;
  std::string address;
};

inline Heard HeardOf(const Feldra::ZRequestStatus& status) {
  const Feldra::ZString url = status.url.ToString(false);
  // A null url is stored as an empty text, and address stays empty for notices that carry none.
  return {status.httpStatus, status.serverError, status.result, status.state, url.IsNull() ? "" : url.CStr(), ""};
}

struct PathRecorder {
  void OnPath(const Feldra::ZRequestStatus& status, Feldra::IDataService* from) {
    heard.push_back(HeardOf(status));
    // The latest notice wins, whereas heard keeps them all in order.
    service = from;
  }
  Feldra::ZPathListener Listener() { return Feldra::ZPathListener::Of<&PathRecorder::OnPath>(this); }
  std::vector<Heard> heard;
  Feldra::IDataService* service = nullptr;
};

struct StatusRecorder {
  void OnStatus(const Feldra::ZRequestStatus& status, const Feldra::ZString& address) {
    heard.push_back(HeardOf(status));
    heard.back().address = address.CStr();
  }
  Feldra::ZStatusCheckListener Listener() { return Feldra::ZStatusCheckListener::Of<&StatusRecorder::OnStatus>(this); }
  std::vector<Heard> heard;
};

struct CacheRecorder {
  void OnDone(const Feldra::ZRequestStatus& status) { heard.push_back(HeardOf(status)); }
  Feldra::ZCachedObjectListener Listener() { return Feldra::ZCachedObjectListener::Of<&CacheRecorder::OnDone>(this); }
  std::vector<Heard> heard;
};

/// Answers with the metadata of the one opened service, so the decoders find its types.
struct ServiceLookup : Feldra::IMetadataLookup {
  // The url asked for plays no part, so service has to be set before the first lookup.
  Feldra::ZServiceMetadata* FindMetadata(const Feldra::ZString&) override { return service->GetMetadata(); }
  Feldra::ZDataService* service = nullptr;
};

}  // namespace feldra_test
