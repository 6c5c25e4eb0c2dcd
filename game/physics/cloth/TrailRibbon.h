#pragma once
// A moving object's trail drawn as a textured ribbon: fed the trail's world points one after
// another, it draws one quad per point from the third on, joining the previous cross-section
// to the next. Cross-sections lie across the line of sight (offset in camera x-y by whole
// units, perpendicular to the chord); the texture's v runs along the trail by world distance.
//
//   zyn::SetTempMatrix(camera);
//   zyn::TrailRibbon ribbon{};                     // count and vAccumulator 0
//   ribbon.texture = texture;  ribbon.width = 8.0f;  ribbon.vLength = 100.0f;
//   for (i ...) { colours and u of ribbon.quad[...]; zyn::TrailRibbon::AddPoint(point[i], &ribbon, i == last); }

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// A quad vertex as the quad drawer reads it.
struct TrailVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
  uint32_t extra[2];
};
static_assert(sizeof(TrailVertex) == 32);

/// A transformed point with the record's carried lanes.
struct TrailPoint {
  float x, y, z;
  uint32_t carried[5];
};
static_assert(sizeof(TrailPoint) == 32);

/// The quad's vertices: previous first and second side, current first and second side.
enum : uint32_t { kTrailPreviousFirst = 0, kTrailPreviousSecond, kTrailCurrentFirst, kTrailCurrentSecond };

/// v the accumulator takes when it is reduced; the alternating v of a ribbon without vLength.
inline constexpr float kTrailVWrap = 3.0f;
inline constexpr float kTrailAlternateV = 10000000.0f;

struct TrailRibbon {
  TrailPoint previous;
  TrailPoint current;
  TrailPoint incoming;
  Vector3 worldPrevious;
  Vector3 worldCurrent;
  Vector3 worldIncoming;
  TrailVertex quad[4];
  int32_t count;
  uint32_t texture;
  uint32_t textureCopies[2];  ///< filled by the drawers, not read here
  uint32_t drawFlags;
  float width;
  float vAccumulator;
  float vLength;  ///< world distance per unit of v; 0 or less: alternating v

  /// Adds a point; from the third on draws one quad. last: the trail's final point.
  static void AddPoint(const Vector3& point, TrailRibbon* ribbon, bool last);
  /// The two side points of centre, across the chord from the ribbon's previous point to toward.
  static void MakeSidePair(const TrailRibbon& ribbon, const TrailPoint& toward, const TrailPoint& centre,
                           TrailVertex* first, TrailVertex* second, float halfWidth);
};

/// The quad drawer (the instance layer's): draws count quads of four vertices.
class TrailQuadDrawer {
 public:
  virtual ~TrailQuadDrawer() = default;
  virtual void DrawQuadList(uint32_t drawFlags, uint32_t texture, const TrailVertex* quads, uint32_t count) = 0;
};

/// Draws nothing.
class LeastTrailQuadDrawer final : public TrailQuadDrawer {
 public:
  void DrawQuadList(uint32_t, uint32_t, const TrailVertex*, uint32_t) override {}
};

ServiceSlot<TrailQuadDrawer>& TrailQuadDrawerSlot();

/// The head of a model's texture table as loaded: a count word, a second header word, then
/// count handle words.
struct TrailModelTextures {
  uint32_t count;
  uint32_t header;
};

/// The texture handle t of model m of a loaded object's model list (models[m] is the model's
/// texture table, null for none); 0 when the model or texture index is outside its list, the
/// table is missing or its count word is 0.
uint32_t GetObjectModelTexture(const Ptr32<const TrailModelTextures>* models, uint32_t modelCount, uint32_t m,
                               uint32_t t);

}  // namespace zyn
