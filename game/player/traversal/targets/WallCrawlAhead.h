#pragma once
// Whether a wall she may crawl on lies ahead of her flight: two rays along where her crawl
// reference bone will be a few frames on, at two heights, must both meet a surface that is
// marked for crawling or steep enough, and the first must not be on a static primitive that
// forbids crawling unless it is marked for it.
//
//   Condition(169, &zyn::WallCrawl_CanAttachAhead)   // the probe, once per check

namespace zyn {

class Player;
class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

namespace WallCrawl {

/// The attach probe ahead (alias WallCrawl_ProbeAttachAhead): false when her candidate's jump
/// record forbids it (flag 0x10) or her vertical speed lies outside its window; else both
/// rays, raised by tuning floats 2488 and 2492 from the bone now to the bone tuning byte 2496
/// frames ahead, must hit, and each must be a crawl surface, or steep enough
/// (CanAttachToSurface) and not on a static primitive flagged 0x80.
bool ProbeAttachAhead(Player& player);

}  // namespace WallCrawl

/// Condition 169 of controller 0: the probe ahead, once per check.
bool WallCrawl_CanAttachAhead(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
