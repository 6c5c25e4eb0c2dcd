#pragma once
// Wall-crawl movement (entry 79 of controller 0): the stick becomes a velocity in the plane
// of the wall, kept off the wall's edges, held to the directions the wall permits (with a
// blocked hysteresis), slid down on request; the crawl animation's two blend values and the
// direction a wall jump would take are kept up to date.

namespace zyn {

class StateControl;

/// Entry 79's Update (its Exit is the speed-adjust family's).
void MoveAdjust_AdjustWallCrawlSpeed_Update(StateControl* ctx);

}  // namespace zyn
