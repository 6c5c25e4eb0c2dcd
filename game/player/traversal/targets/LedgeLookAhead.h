#pragma once
// How far her move along the ledge may go: the look-ahead walks her markup from her attach
// point the way she pushes, stops at the first end, usable corner or joined markup that limits
// the move, probes the path with rays, lowers the published distances to the markup's ends
// and answers the ledge probe flags. Its corner form, for when she hangs at a corner the
// corner probe clears, also checks that she can hang on the far side.
//
//   const uint32_t flags = zyn::Ledge::PassesCornerProbeAt(ctx, target, p)
//                              ? zyn::Ledge::LookAheadAroundCorner(ctx) : zyn::Ledge::LookAheadForMove(ctx);

#include <cstdint>

namespace zyn {

class StateControl;

namespace Ledge {

/// Ledge probe result flags: an obstacle ray hit; the move stops at an end (or a corner she
/// cannot use); a corner of walk kinds 2 or 4 within reach and sharp enough; likewise of kinds
/// 3 or 5 (turning toward the markup's outward side: reflex); the move passes onto a joined
/// markup.
inline constexpr uint32_t kLookBlocked = 1, kLookEnd = 4, kLookCorner = 8, kLookReflexCorner = 0x10,
                          kLookJoint = 0x40;

/// The reaches and distances a look-ahead runs with.
struct LookAheadSettings {
  float reflexReachBraced;  ///< a: corners of kinds 3 and 5 while braced
  float reflexReachFree;    ///< b: ... while hanging free
  float cornerReachBraced;  ///< c: corners of kinds 2 and 4 while braced
  float cornerReachFree;    ///< d: ... while hanging free
  bool braced;              ///< e
  float distanceBraced;     ///< f: how far it looks while braced
  float distanceFree;       ///< g: ... while hanging free
  float endStop;            ///< h: an end this near stops the move
};

/// The look-ahead by the move direction of entry 172 (3 left, 4 right, else none): writes the
/// controller's look-ahead offset and direction, her adjacent markup and parameter (the
/// markup the move stops on or passes onto), clears the corner bend angle's valid byte unless
/// a corner counted, and publishes the lowered end distances. The result flags.
uint32_t LookAhead(StateControl* ctx, const LookAheadSettings& settings);
/// LookAhead with her tuning's reaches and distances, braced while her hang mode word is 0.
uint32_t LookAheadForMove(StateControl* ctx);
/// LookAhead with the corner form's distances; a corner found (8 or 0x10) where no hang
/// position exists beyond it turns 8 into 4 (0x10 stays and gains 4).
uint32_t LookAheadAroundCorner(StateControl* ctx);

}  // namespace Ledge
}  // namespace zyn
