// The least back end's hardware queries: kept objects that record their calls and give the
// results a test scripted.

#include <cstring>
#include <memory>

#include "engine/render/null/NullRenderDevice.h"

namespace zyn {

// Queries are objects the device owns and counts calls on, with results taken from each query's
// scripted answers. Creating one clears the caller's pointer, then fails while failCreateQuery is
// not zero, using up one failure per call, so 2 fails the next two. Release only marks a query,
// leaving its counts readable, and the begin, end and read calls need a non-null query.
int32_t NullRenderDevice::CreateQuery(uint32_t kind, uint32_t flags, RenderQuery** query) {
  Record("CreateQuery");
  *query = nullptr;
  if (failCreateQuery != 0) {
    --failCreateQuery;
    return kRenderQueryCreateFailed;
  }
  queries_.push_back(std::make_unique<NullRenderQuery>(kind, flags));
  *query = queries_.back().get();
  return kRenderQueryCreated;
}

void NullRenderDevice::ReleaseQuery(RenderQuery* query) {
  Record("ReleaseQuery");
  if (query != nullptr) static_cast<NullRenderQuery*>(query)->released = true;
}

void NullRenderDevice::BeginQuery(RenderQuery* query) {
  Record("BeginQuery");
  ++static_cast<NullRenderQuery*>(query)->begins;
}

void NullRenderDevice::EndQuery(RenderQuery* query) {
  Record("EndQuery");
  ++static_cast<NullRenderQuery*>(query)->ends;
}

bool NullRenderDevice::GetQueryData(RenderQuery* query, void* data, uint32_t size, uint32_t /*flags*/) {
  Record("GetQueryData");
  auto* own = static_cast<NullRenderQuery*>(query);
  // Counted before the answer is taken, so late reads count too.
  ++own->reads;
  uint64_t samples = 0;
  if (!own->TakeAnswer(samples)) return false;
  if (size == sizeof(uint64_t)) {
    std::memcpy(data, &samples, sizeof(samples));
  } else if (size == sizeof(uint32_t)) {
    // A four-byte reader gets the low half: 0x100000002 samples read as 2.
    const auto low = static_cast<uint32_t>(samples);
    std::memcpy(data, &low, sizeof(low));
  } else {
    return false;
  }
  return true;
}

}  // namespace zyn
