// Serves arbitrary bytes as a finished answer to the data service's own requests, through
// their completion paths: the first byte picks the reader (0 the status check, 1-4 the
// cached metadata, feed, entry and service-operation result, 5 a metrics upload, 6-8 a
// feed, entry or result loaded for a path listener as queries load them), the second the
// request error, then the head's lines up to an empty one and the rest as the body. No
// crash, no read outside the input; each completion is heard exactly once with a state of
// 0 to 5, and an object is handed out only when finished, of its kind and valid.
//
//   cmake --build build/fuzz --target fuzz_data_service_answers
//   build/fuzz/fuzz/fuzz_data_service_answers -max_total_time=120 -detect_leaks=0 /tmp/corpus-data-service

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/online/MallocAllocator.h"
#include "online/feldra/core/ZMemoryBufferChain.h"
#include "online/feldra/core/ZNoticeQueue.h"
#include "online/feldra/metrics/ZHttpMetricsSender.h"
#include "online/feldra/net/ZHttpConnectionManager.h"
#include "online/feldra/net/ZHttpRequest.h"
#include "online/feldra/net/ZRequestManager.h"
#include "online/feldra/odata/IMetadataLookup.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZEntityFeed.h"
#include "online/feldra/odata/ZServiceOperationResult.h"
#include "online/feldra/odata/ZServiceMetadata.h"
#include "online/feldra/service/ZDataService.h"

namespace {

constexpr size_t kSetupBytes = 2;
constexpr size_t kLargestInput = 256 * 1024;
constexpr int32_t kRequestErrors = 18;
constexpr int kReaders = 9;
constexpr int kMetricsUpload = 5;
constexpr int kFirstPathLoad = 6;
constexpr const char* kRoot = "https://kolv.services.test/kolv/";

/// The metadata of the tests' fixture, for the readers that need entity types.
class FixtureLookup final : public Feldra::IMetadataLookup {
 public:
  FixtureLookup() {
    std::ifstream file(VALLORN_ODATA_METADATA_FIXTURE);
    std::stringstream text;
    text << file.rdbuf();
    const std::string bytes = text.str();
    Feldra::ZMemoryBufferChain body(true);
    body.AppendBuffer(Feldra::ZMemoryBuffer::Create(static_cast<uint32_t>(bytes.size()), bytes.data(),
                                                    static_cast<uint32_t>(bytes.size())));
    metadata_ = new Feldra::ZServiceMetadata(body, Feldra::ZUrl(kRoot));  // kept for the process
    if (!metadata_->IsValid()) std::abort();
  }
  Feldra::ZServiceMetadata* FindMetadata(const Feldra::ZString&) override { return metadata_; }

 private:
  Feldra::ZServiceMetadata* metadata_;
};

struct Heard {
  int calls = 0;
  int32_t state = -1;
  void OnStatus(const Feldra::ZRequestStatus& status, const Feldra::ZString&) { Count(status); }
  void OnDone(const Feldra::ZRequestStatus& status) { Count(status); }
  void OnPath(const Feldra::ZRequestStatus& status, Feldra::IDataService*) { Count(status); }
  void Count(const Feldra::ZRequestStatus& status) {
    ++calls;
    state = status.state;
    if (status.state < Feldra::ZRequestStatus::kPending || status.state > Feldra::ZRequestStatus::kCancelled) std::abort();
  }
};

/// Gives the request the head lines and the body of the input.
void Answer(Feldra::ZHttpRequest& request, const char* at, const char* end) {
  Feldra::ZHttpResponseHead& head = request.GetResponse();
  while (at < end) {
    const char* lineEnd = at;
    while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
    const uint32_t length = static_cast<uint32_t>(lineEnd - at) + (lineEnd < end ? 1 : 0);
    const Feldra::ZHttpResponseHead::LineResult result = head.AddLine(at, length);
    at += length;
    if (result != Feldra::ZHttpResponseHead::kMore) break;
  }
  if (head.IsHeadRead()) head.Finish(request.GetUrl());
  Feldra::ZHttpStreamReader& body = request.GetResponseBody();
  body.Init(end - at, false);
  body.Deliver(at, static_cast<uint32_t>(end - at));
  body.EndTransfer();
}

/// Loads the path of the kind (6 feed, 7 entry, 8 result) for the listener, as a query would.
void LoadAt(Feldra::ZDataService& service, int kind, const Feldra::ZPathListener& listener) {
  if (kind == kFirstPathLoad) service.LoadFeedAt("Players", listener, "GET");
  if (kind == kFirstPathLoad + 1) service.LoadEntryAt("Players('x')", listener, "GET");
  if (kind == kFirstPathLoad + 2) service.LoadServiceOperationResultAt("GetTopScores", listener, "POST");
}

/// A metrics upload's completion over the answer: the sender keeps a result code.
void CompleteUpload(Feldra::ZRequestManager& manager, const char* at, const char* end, int32_t error) {
  Feldra::ZHttpMetricsSender sender(kRoot, 0, manager);
  Feldra::ZHttpRequest* request = manager.CreateRequest(sender.GetUrl(), &sender, true, 30);
  if (!request) std::abort();
  Answer(*request, at, end);
  sender.OnCompleted(request, error);
  if (sender.GetLastError() < 0) std::abort();
}

Feldra::ZDataObject* Get(Feldra::ZObjectCache& cache, int kind, const Feldra::ZUrl& url) {
  switch (kind) {
    case 1: return cache.GetMetadata(url, nullptr);
    case 2: return cache.GetFeed(url, nullptr);
    case 3: return cache.GetEntry(url, nullptr);
    default: return cache.GetServiceOperationResult(url, nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size < kSetupBytes || size > kLargestInput) return 0;
  static FixtureLookup lookup;
  static Feldra::ScopedMetadataLookup installed(lookup);
  const int kind = data[0] % kReaders;
  const int32_t error = data[1] % kRequestErrors;
  const char* at = reinterpret_cast<const char*>(data) + kSetupBytes;
  const char* end = reinterpret_cast<const char*>(data) + size;

  Feldra::ZHttpConnectionManager connections;
  Feldra::ZNoticeQueue notices;
  Heard heard;
  {
    // Nothing steps the manager: its requests never leave, and the answers are handed in.
    Feldra::ZRequestManager manager(&connections, nullptr);
    Feldra::ZDataService service(Feldra::ZUrl(kRoot), {&manager, &notices, nullptr, nullptr});
    if (kind == 0) {
      static int owner = 0;
      Feldra::ZHttpRequest request(Feldra::ZUrl("https://kolv.services.test/kolv/fl_GetStatus"), &owner, true, 30);
      Answer(request, at, end);
      service.CheckStatus(Feldra::ZStatusCheckListener::Of<&Heard::OnStatus>(&heard));
      notices.Deliver();  // a status check's own answer goes to its listener
      heard = Heard();
      service.OnStatus(&request, error);
    } else if (kind == kMetricsUpload) {
      CompleteUpload(manager, at, end, error);
    } else {
      const bool forPath = kind >= kFirstPathLoad;
      const int reader = forPath ? kind - kFirstPathLoad + 2 : kind;
      const Feldra::ZUrl url(reader == 1 ? "https://kolv.services.test/kolv/$fl_metadata"
                                         : reader == 2 ? "https://kolv.services.test/kolv/Players"
                                         : reader == 3 ? "https://kolv.services.test/kolv/Players('x')"
                                                       : "https://kolv.services.test/kolv/GetTopScores");
      Feldra::ZObjectCache& cache = service.GetCache();
      const Feldra::ZCachedObjectListener listener = Feldra::ZCachedObjectListener::Of<&Heard::OnDone>(&heard);
      if (forPath) LoadAt(service, kind, Feldra::ZPathListener::Of<&Heard::OnPath>(&heard));
      if (kind == 1) cache.LoadMetadata(url, listener, "application/json", "GET");
      if (kind == 2) cache.LoadFeed(url, listener, "application/json", "GET");
      if (kind == 3) cache.LoadEntry(url, listener, "application/json", "GET");
      if (kind == 4) cache.LoadServiceOperationResult(url, listener, "application/json", "GET");
      Feldra::ZDataObject* before = Get(cache, reader, url);
      if (before) std::abort();  // nothing is finished before its answer
      Feldra::ZCachedObject* object = cache.Find(url);
      if (!object || !object->GetRequest()) std::abort();
      Answer(*object->GetRequest(), at, end);
      object->OnResponse(object->GetRequest(), error);
      notices.Deliver();  // a path listener hears on the game's thread
      if (heard.calls != 1) std::abort();
      Feldra::ZDataObject* got = Get(cache, reader, url);
      if (got && (!got->IsValid() || heard.state != Feldra::ZRequestStatus::kDone)) std::abort();
    }
    notices.Deliver();
  }
  if (kind == 0 && heard.calls != 1) std::abort();
  return 0;
}
