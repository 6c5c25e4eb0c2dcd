/*
 * Turns the frame's shadow views into map sizes, request slots and atlas squares, in two separate
 * steps. PlaceShadowViews sizes the enabled views through ShadowMapSize and TryPlace and books
 * their maps in the ShadowAtlasPlacement, the state both steps share. AllocateAtlasSquares reads
 * nothing but that placement, so it must run after it; a view finds its squares through
 * firstRequest.
 */
#include "engine/render/dx11/lights/PCDX11ShadowAtlasLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr uint32_t kRaisedSpotSize = 1024;
constexpr uint32_t kRequestSizeShift = 16;
constexpr uint32_t kRequestIndexMask = 0xFFFF;
constexpr uint32_t kMaxAttempts = 2;
constexpr uint32_t kFreeStackCapacity = 64;
/// The free squares at the start of a frame, bottom to top.
constexpr AtlasSquare kInitialSquares[] = {{0, 2048, 1024},    {1024, 2048, 1024}, {2048, 2048, 1024},
                                           {3072, 2048, 1024}, {2048, 0, 2048},    {0, 0, 2048}};

float Length3(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

/// How far the camera is outside the light's reach.
float OutsideDistance(const ShadowViewRequest& view, const Vector4& camera) {
  const Vector4 toCamera = {camera.x - view.position.x, camera.y - view.position.y, camera.z - view.position.z, 0.0f};
  const float e = Length3(toCamera);
  const float along = view.direction.x * toCamera.x + view.direction.y * toCamera.y + view.direction.z * toCamera.z;
  // Rounding can make the difference slightly negative when the camera is on the light's axis; the
  // clamp keeps the square root from giving NaN.
  const float across = std::sqrt(std::max(0.0f, e * e - along * along));
  const float half = view.coneAngle * 0.5f;
  const float cone = std::max(0.0f, (across - Sin(half) / Cos(half) * along) * Cos(half));
  return std::max({e - view.radius, view.range - along, cone});
}

bool TryPlace(ShadowViewRequest& view, bool retry, const ShadowAtlasOptions& options, ShadowAtlasPlacement* out) {
  uint32_t size = ShadowMapSize(view, retry, options);
  size = options.sizeShift >= 0 ? size >> options.sizeShift : size << -options.sizeShift;
  size = std::min(size, kLargestShadowMap);
  // The view's own maps are counted before the test below, so a second 2048 map passes (2 > 2 is
  // false) and a third is refused.
  if (size == kLargestShadowMap) out->largestMaps += view.mapCount;
  const uint64_t texels = uint64_t{size} * size * view.mapCount;
  if (texels > out->budget || out->requestCount + view.mapCount > kAtlasRequestSlots ||
      (out->largestMaps > kAtlasMaxLargestMaps && size >= kLargestShadowMap)) {
    return false;
  }
  view.placed = true;
  view.mapSize = size;
  view.firstRequest = out->requestCount;
  for (uint32_t map = 0; map < view.mapCount; ++map) {
    // With the size in the high half, a plain integer sort orders requests by size; slot 3 at 1024
    // packs to 0x04000003.
    out->requests[out->requestCount] = size << kRequestSizeShift | out->requestCount;
    ++out->requestCount;
  }
  out->budget -= static_cast<uint32_t>(texels);
  ++out->placedViews;
  return true;
}

}  // namespace

int32_t AtlasSizeShift(uint32_t atlasWidth, uint32_t atlasHeight, int32_t contextWidth, int32_t contextHeight) {
  uint64_t g = (uint64_t{atlasWidth} + atlasHeight) / 2;
  const int64_t t = (int64_t{contextWidth} + contextHeight) / 2;
  int32_t shift = 0;
  // Zero doubled stays zero, so the loop would never end. A mean side of 1024 against a 1920 x
  // 1080 context (mean 1500) doubles once and gives 1.
  if (g == 0) return 0;
  while (static_cast<int64_t>(g) < t) {
    g *= 2;
    ++shift;
  }
  return shift;
}

uint32_t ShadowMapSize(const ShadowViewRequest& view, bool retry, const ShadowAtlasOptions& options) {
  uint32_t size = view.resolution;
  // Spots of up to 1024 become 1024 on the first attempt only; a retry falls back to their own
  // resolution, so a 512 spot then costs a quarter of the texels.
  if (!retry && view.kind == kShadowViewSpot && options.highResolution && !options.benchmarkRunning &&
      size < kRaisedSpotSize + 1) {
    size = kRaisedSpotSize;
  }
  if ((view.flags & kShadowViewScalesWithDistance) != 0) {
    const float outside = OutsideDistance(view, options.camera);
    if (outside <= view.thresholds[0]) return size;
    if (outside < view.thresholds[1]) return size / 2;
    if (outside < view.thresholds[2]) return size / 4;
    return size / 8;
  }
  return size;
}

bool PlaceShadowViews(ShadowViewRequest* views, uint32_t count, const ShadowAtlasOptions& options,
                      ShadowAtlasPlacement* placement) {
  for (uint32_t attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const bool retry = attempt != 0;
    *placement = ShadowAtlasPlacement{};
    placement->retried = retry;
    placement->attempts = attempt + 1;
    bool all = true;
    for (uint32_t i = 0; i < count; ++i) views[i].placed = false;
    for (const bool spots : {true, false}) {
      for (uint32_t i = 0; i < count; ++i) {
        ShadowViewRequest& view = views[i];
        if (!view.enabled || (view.kind == kShadowViewSpot) != spots) continue;
        // TryPlace stands left of && so that it still runs after a refusal; smaller views later in
        // the list can take what is left.
        all = TryPlace(view, retry, options, placement) && all;
      }
    }
    if (all) return true;
  }
  // The second attempt's placement stands even here: views with `placed` set have their requests,
  // the refused ones have none.
  return false;
}

void AllocateAtlasSquares(ShadowAtlasPlacement& placement) {
  uint32_t sorted[kAtlasRequestSlots];
  std::copy(placement.requests, placement.requests + placement.requestCount, sorted);
  // Descending order lets the stack work without a search: a split frees squares no smaller than
  // the request that caused it, and later requests are no larger. Two 1024 requests take (0, 0)
  // and, from the split of that 2048 square, (0, 1024).
  std::sort(sorted, sorted + placement.requestCount, std::greater<uint32_t>());
  AtlasSquare stack[kFreeStackCapacity];
  uint32_t top = 0;
  for (const AtlasSquare& square : kInitialSquares) stack[top++] = square;
  for (uint32_t i = 0; i < placement.requestCount; ++i) {
    const uint32_t size = sorted[i] >> kRequestSizeShift;
    const uint32_t index = sorted[i] & kRequestIndexMask;
    if (top == 0 || size == 0) continue;
    AtlasSquare square = stack[--top];
    placement.squares[index] = {square.x, square.y, size};
    // Halved only while the request still fits a half, so a size between powers of two
    // keeps a square that holds it.
    while (square.size / 2 >= size && top + 3 <= kFreeStackCapacity) {
      const auto h = square.size / 2;
      const auto hx = static_cast<uint16_t>(square.x + h), hy = static_cast<uint16_t>(square.y + h);
      stack[top++] = {hx, hy, h};
      stack[top++] = {hx, square.y, h};
      stack[top++] = {square.x, hy, h};
      square.size = h;
    }
  }
}

}  // namespace zyn
