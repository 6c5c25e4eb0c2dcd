#pragma once
// Holding her on a crawlable wall: the probes of her object family find the surface, she is
// kept at a set distance from it and turned to lie on it, a slide off its bottom is stopped,
// and the directions in which the wall goes on become the crawl's direction permissions.
//
//   entry 67 Update:    zyn::WallCrawl_StickToSurface(ctx);
//   entry 68 Continue:  zyn::WallCrawl_InstallStep(ctx);     // the step is the state callback
//   entry 68 Enter:     zyn::WallCrawl_PlaceOnWall(ctx, hit); then zyn::WallCrawl_StepProbes(ctx);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;
struct PlayerProbeResult;

/// Bits of the crawl's contact flags (the state control's contact word; the word beside it
/// keeps the last non-empty set).
namespace WallCrawlContact {
inline constexpr uint32_t kMain = 0x1;
inline constexpr uint32_t kSide[2] = {0x2, 0x4};
inline constexpr uint32_t kBottom[2] = {0x8, 0x10};
inline constexpr uint32_t kEdge[4] = {0x20, 0x40, 0x80, 0x100};
inline constexpr uint32_t kUpper[2] = {0x200, 0x400};
inline constexpr uint32_t kLower[2] = {0x800, 0x1000};
}  // namespace WallCrawlContact

/// Entry 67's Update: averages the four stick probes that hit (their distance, normal and
/// point), fills the material slots and the collide component's material, stores the
/// surface, and moves her along the normal toward the wanted distance (entry 134, default
/// 30), at most 10 a frame and not at all within 0.5 of it.
void WallCrawl_StickToSurface(StateControl* ctx);

/// The crawl's step: evaluates the main, side, bottom, edge and surface probes from an origin
/// above her, rebuilds the contact flags, keeps her at the wanted distance (entry 134,
/// default 28.81), turns her halfway toward the surface's frame, stops a downward slide
/// once both bottom probes are off the surface (entry 570 set), stores the surface, links
/// her to the wall's instance, and refreshes the crawl's direction permissions.
void WallCrawl_StepProbes(StateControl* ctx);

/// Entry 68's Continue: the step becomes the state control's callback.
void WallCrawl_InstallStep(StateControl* ctx);

/// Entry 68's placement on the hit of its placement probe: turns her onto the surface, puts
/// her at the wanted distance (entry 134, default 0) with the placement height offset, then
/// at most twice shifts her back inside the wall's edges as the edge probes find them.
void WallCrawl_PlaceOnWall(StateControl* ctx, const PlayerProbeResult& hit);

/// The direction permissions the edge and side probes give (the WallCrawlPermission bits):
/// a direction, taken from each probe's offset against the main probe's, is permitted when
/// its probe lies on crawlable surface, a diagonal when both its directions are; the probed
/// bit marks that the probes ran. 0 when her data has none of these probes (nothing is
/// restricted then).
uint32_t WallCrawl_Permissions(StateControl* ctx);

}  // namespace zyn
