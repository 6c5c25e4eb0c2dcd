/*
 * Turns a stream of world points into textured quads that end one point behind the newest.
 * AddPoint puts each point through the temp matrix, so that matrix must be set first, and keeps a
 * window of three points in the caller's record. Once two points are stored, each further one
 * shapes a cross-section at the middle point with MakeSidePair, draws a quad through the drawer
 * slot and shifts the window. A new trail needs count and vAccumulator at zero.
 */
#include "game/physics/cloth/TrailRibbon.h"

#include <cmath>

#include "engine/core/math/TempMatrix.h"

namespace zyn {
namespace {

/// Words before a texture table's handles.
constexpr uint32_t kTrailTableHeaderWords = 2;
/// Largest offset a cross-section side takes (units): far beyond any screen, and inside int.
constexpr float kLargestOffset = 1.0e9f;

// x cut to an integer toward zero; a value beyond the offset range (or not a number) is held
// at the range's end (or 0) rather than overflowing the conversion.
int32_t CutTowardZero(float x) {
  // Not-a-number is the one value unequal to itself; it is caught first because both range tests
  // below are false for it.
  if (!(x == x)) return 0;
  if (x > kLargestOffset) return static_cast<int32_t>(kLargestOffset);
  if (x < -kLargestOffset) return -static_cast<int32_t>(kLargestOffset);
  return static_cast<int32_t>(x);
}

// a / 2 rounded half away from zero.
int32_t HalfAwayFromZero(int32_t a) { return a >= 0 ? (a + 1) / 2 : (a - 1) / 2; }

void SetPosition(TrailVertex* vertex, float x, float y, float z) {
  vertex->x = x;
  vertex->y = y;
  vertex->z = z;
}

}  // namespace

ServiceSlot<TrailQuadDrawer>& TrailQuadDrawerSlot() {
  static LeastTrailQuadDrawer least;
  static ServiceSlot<TrailQuadDrawer> slot(least);
  return slot;
}

void TrailRibbon::MakeSidePair(const TrailRibbon& ribbon, const TrailPoint& toward, const TrailPoint& centre,
                               TrailVertex* first, TrailVertex* second, float halfWidth) {
  const float dx = toward.x - ribbon.previous.x;
  const float dy = toward.y - ribbon.previous.y;
  float length = std::sqrt(dx * dx + dy * dy);
  // A chord under one unit counts as one, so coincident points put both sides on the centre
  // instead of dividing by zero.
  if (length < 1.0f) length = 1.0f;
  const float k = 2.0f * halfWidth / length;
  // With halfWidth 4 and a chord of (30, 40), k is 0.16: 6.4 is cut to 6 and halved to 3, 4.8 is
  // cut to 4 and halved to 2, so the sides are the centre plus and minus (3, -2).
  const int32_t ox = HalfAwayFromZero(CutTowardZero(k * dy));
  const int32_t oy = HalfAwayFromZero(CutTowardZero(k * dx));
  SetPosition(first, centre.x + static_cast<float>(ox), centre.y - static_cast<float>(oy), centre.z);
  SetPosition(second, centre.x - static_cast<float>(ox), centre.y + static_cast<float>(oy), centre.z);
}

void TrailRibbon::AddPoint(const Vector3& point, TrailRibbon* ribbon, bool last) {
  TrailRibbon& r = *ribbon;
  const Vector3 transformed = TransformByTempMatrix(point);
  r.incoming.x = transformed.x;
  r.incoming.y = transformed.y;
  r.incoming.z = transformed.z;
  const float h = r.width * 0.5f;
  if (r.count == 0) {
    r.previous = r.incoming;
    r.worldPrevious = point;
    r.count = 1;
    return;
  }
  if (r.count == 1) {
    r.current = r.incoming;
    r.worldCurrent = point;
    r.count = 2;
    return;
  }
  r.worldIncoming = point;
  const float sx = r.worldPrevious.x - r.worldCurrent.x;
  const float sy = r.worldPrevious.y - r.worldCurrent.y;
  const float sz = r.worldPrevious.z - r.worldCurrent.z;
  // Measured between the untransformed points, so v does not change with the camera.
  const float segment = std::sqrt(sx * sx + sy * sy + sz * sz);
  // Later quads take their previous sides from the copy made after drawing.
  if (r.count == 2) {
    MakeSidePair(r, r.current, r.previous, &r.quad[kTrailPreviousFirst], &r.quad[kTrailPreviousSecond], h);
  }
  // The chord skips over the middle point to the incoming one, which turns the edge between its
  // two segments; the last quad uses its own segment alone.
  MakeSidePair(r, last ? r.current : r.incoming, r.current, &r.quad[kTrailCurrentFirst], &r.quad[kTrailCurrentSecond],
               h);
  r.quad[kTrailPreviousFirst].v = r.quad[kTrailPreviousSecond].v = r.vAccumulator;
  if (r.vLength > 0.0f) {
    r.vAccumulator += segment / r.vLength;
    r.quad[kTrailCurrentFirst].v = r.quad[kTrailCurrentSecond].v = r.vAccumulator;
    // Reduced after the quad has its v: 2.8 plus 0.5 draws up to 3.3, and the next quad starts
    // near 0.3, the same place in a repeating texture.
    if (r.vAccumulator > kTrailVWrap) r.vAccumulator = std::fmod(r.vAccumulator, 1.0f);
  } else {
    r.vAccumulator = r.vAccumulator == 0.0f ? kTrailAlternateV : 0.0f;
    r.quad[kTrailCurrentFirst].v = r.quad[kTrailCurrentSecond].v = r.vAccumulator;
  }
  TrailQuadDrawerSlot().Get().DrawQuadList(r.drawFlags, r.texture, r.quad, 1);
  SetPosition(&r.quad[kTrailPreviousFirst], r.quad[kTrailCurrentFirst].x, r.quad[kTrailCurrentFirst].y,
              r.quad[kTrailCurrentFirst].z);
  SetPosition(&r.quad[kTrailPreviousSecond], r.quad[kTrailCurrentSecond].x, r.quad[kTrailCurrentSecond].y,
              r.quad[kTrailCurrentSecond].z);
  r.worldPrevious = r.worldCurrent;
  r.worldCurrent = r.worldIncoming;
  r.previous = r.current;
  r.current = r.incoming;
  r.count += 1;
}

uint32_t GetObjectModelTexture(const Ptr32<const TrailModelTextures>* models, uint32_t modelCount, uint32_t m,
                               uint32_t t) {
  if (models == nullptr || m >= modelCount) return 0;
  const TrailModelTextures* table = models[m].Get();
  if (table == nullptr || table->count == 0 || t >= table->count) return 0;
  // Handle 1 is word 3 of the table.
  return reinterpret_cast<const uint32_t*>(table)[kTrailTableHeaderWords + t];  // after the two header words
}

}  // namespace zyn
