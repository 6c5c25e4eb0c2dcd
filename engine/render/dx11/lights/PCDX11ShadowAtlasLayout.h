#pragma once
// Where a frame's shadow maps go in the shared shadow atlas: each shadow view asks for a map
// size (its resolution, raised for spots, lowered with distance, shrunk by the atlas's size
// shift), views are placed while the 4096 x 2048 texel budget, the 16 request slots and the
// limit of two 2048-texel maps allow (spots first), a second attempt with smaller maps when
// one was refused, and the placed requests take squares of a quadtree over descending sizes.
//
//   ShadowAtlasPlacement placement;
//   PlaceShadowViews(views, n, options, &placement);     // the views' `placed` and requests
//   AllocateAtlasSquares(placement);                      // each request's square

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

inline constexpr uint32_t kAtlasRequestSlots = 16;
inline constexpr uint32_t kAtlasTexelBudget = 4096u * 2048u;
inline constexpr uint32_t kLargestShadowMap = 2048;
inline constexpr uint32_t kAtlasMaxLargestMaps = 2;
inline constexpr uint8_t kShadowViewDirectional = 1;
inline constexpr uint8_t kShadowViewSpot = 2;
/// Flag bit of a view whose map shrinks with the camera's distance from the light.
inline constexpr uint32_t kShadowViewScalesWithDistance = 1u << 1;

/// What placement reads of a shadow view, and what it gives back.
struct ShadowViewRequest {
  uint8_t kind = kShadowViewSpot;
  bool enabled = true;
  uint32_t resolution = 1024;
  uint32_t flags = 0;
  float thresholds[3] = {};
  uint32_t mapCount = 1;
  Vector4 position{};
  Vector4 direction{0.0f, 0.0f, 1.0f, 0.0f};
  float radius = 0.0f;
  float range = 0.0f;
  float coneAngle = 0.0f;
  // Results.
  bool placed = false;
  uint32_t mapSize = 0;
  /// The view's first request slot; its maps take the slots after it.
  uint32_t firstRequest = 0;
};

struct ShadowAtlasOptions {
  /// Doublings of the atlas's mean side to reach the context's (AtlasSizeShift).
  int32_t sizeShift = 0;
  /// "ShadowResolution" is at least 1.
  bool highResolution = true;
  bool benchmarkRunning = false;
  Vector4 camera{};
};

struct AtlasSquare {
  uint16_t x;
  uint16_t y;
  uint32_t size;
};

struct ShadowAtlasPlacement {
  uint32_t budget = kAtlasTexelBudget;
  uint32_t requests[kAtlasRequestSlots] = {};  ///< size << 16 | request index
  uint32_t requestCount = 0;
  uint32_t largestMaps = 0;
  uint32_t placedViews = 0;
  uint32_t attempts = 0;
  bool retried = false;
  /// Each request's square, by request index, once allocated.
  AtlasSquare squares[kAtlasRequestSlots] = {};
};

/// Doublings of (atlasW + atlasH) / 2 until it reaches (contextW + contextH) / 2.
int32_t AtlasSizeShift(uint32_t atlasWidth, uint32_t atlasHeight, int32_t contextWidth, int32_t contextHeight);
/// The view's map size before the shift: raised, scaled with distance as asked.
uint32_t ShadowMapSize(const ShadowViewRequest& view, bool retry, const ShadowAtlasOptions& options);
/// Places the enabled views (spots first, then the others, in list order) in at most two
/// attempts; true when every enabled view was placed.
bool PlaceShadowViews(ShadowViewRequest* views, uint32_t count, const ShadowAtlasOptions& options,
                      ShadowAtlasPlacement* placement);
/// Gives each request a square: requests by descending size, each from the top free square,
/// keeping its top-left quadrant and freeing the other three.
void AllocateAtlasSquares(ShadowAtlasPlacement& placement);

}  // namespace zyn
