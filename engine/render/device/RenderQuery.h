#pragma once
// The hardware queries common code asks the back end for: made once, begun and ended around
// draws on the drawing side, and asked for their result without waiting.
//
//   zyn::RenderQuery* query = nullptr;
//   if (device.CreateQuery(zyn::kRenderQueryOcclusion, 0, &query) == zyn::kRenderQueryCreated) ...
//   device.BeginQuery(query);  ... draws ...  device.EndQuery(query);
//   uint64_t pixels = 0;
//   if (device.GetQueryData(query, &pixels, sizeof(pixels), 0)) ...   // false while not ready

#include <cstdint>

namespace zyn {

/// A back end's query object; common code only hands it back.
class RenderQuery {
 protected:
  ~RenderQuery() = default;
};

/// The query that counts the samples its draws passed the depth test with.
inline constexpr uint32_t kRenderQueryOcclusion = 1;

/// CreateQuery's result codes.
inline constexpr int32_t kRenderQueryCreated = 0;
/// The back end has no queries of that kind.
inline constexpr int32_t kRenderQueryUnsupported = -1;
/// The back end could not make the query.
inline constexpr int32_t kRenderQueryCreateFailed = -2;

}  // namespace zyn
