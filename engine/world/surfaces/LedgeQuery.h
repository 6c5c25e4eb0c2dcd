#pragma once
// The ledge search of the player's traversal: walking along the markup the subject stands
// on, each walked piece is swept through the markup volume tree and every segment it passes
// is tested as a ledge candidate; accepted candidates, a corner where the markup turns and
// the end of the markup each add a result (at most 10), ordered by distance.
//
//   zyn::LedgeContext context{hero, ledge, 2.4f, heroPoint};
//   zyn::LedgeQuery query;
//   query.context = &context;  query.reach = -6.0f;  query.typeMask = 0x4B014000;
//   for (uint32_t i = 0, n = query.WalkMarkup(); i < n; ++i) Use(query.results[i]);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct Markup;

/// The searcher and where it stands.
struct LedgeContext {
  Instance* subject = nullptr;
  Markup* markup = nullptr;  // the markup it is on (never a candidate); null for none
  float parameter = 0.0f;    // its place along the markup: segment + fraction
  Vector3 position = {};     // its point on the markup
};

/// How a result was found.
enum LedgeApproach : int32_t {
  kLedgeEnd = 1,           // the end of the markup
  kLedgeFromRight = 4,     // a candidate crossing from one side
  kLedgeFromLeft = 5,      // ... from the other
  kLedgeAhead = 6,         // a candidate straight ahead
};

struct LedgeResult {
  uint32_t leading = 0;
  Markup* markup = nullptr;
  float segment = 0.0f;
  Vector3 point = {};
  Vector3 side = {};  // the segment's horizontal side
  uint32_t flags = 0;
  int32_t approach = 0;
  float distance = 0.0f;
};

struct LedgeQuery {
  static constexpr uint16_t kCapacity = 10;
  /// The markup types a candidate must have one of as well.
  static constexpr uint32_t kLedgeTypes = 0x4B014000u;

  /// The number of results (also `count`).
  uint32_t WalkMarkup();
  /// The volume tree's candidate callback: true when the candidate was taken.
  bool TestCandidate(const Vector3& start, const Vector3& vector, uint32_t key);
  /// Sweeps the piece from `from` towards `to` (at most |reach| long).
  void SearchPiece(const Vector3& from, const Vector3& to);
  /// SearchPiece, then adds `travelled` to the distance of the results it added.
  void SearchPieceFrom(const Vector3& from, const Vector3& to, float travelled);

  LedgeContext* context = nullptr;
  float reach = 0.0f;  // magnitude: the longest piece and walk; sign: the walking direction
  uint32_t typeMask = 0;
  float direction = 1.0f;
  uint16_t count = 0;
  LedgeResult results[kCapacity];
};

/// The approach class of a candidate (0 ahead, 1 behind, 2 and 3 the two sides) from the
/// horizontal unit vectors of the candidate segment `d` and the search `v`.
int32_t ClassifyLedgeApproach(const LedgeQuery& query, const Vector3& d, const Vector3& v);

}  // namespace zyn
