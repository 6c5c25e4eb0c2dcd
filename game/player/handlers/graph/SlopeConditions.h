#pragma once
// The conditions of the player's controllers on how steep things are: the slope class of her
// current markup segment (entry 232), the slope angle of that segment or of the surface her
// wall crawl would attach to (253-255) and the slope of the ground she touches (256-258).
// Slopes are held in hundredths of a degree (0 flat, 9000 vertical, -1 none) or in whole
// degrees, once per check, in the entry's cache. Entry 211 asks whether the surface below her
// markup segment can be crawled.
//
//   {232, 0, &Condition_SegmentSlopeClass}, {256, 0, &Condition_ContactSlope} ...

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

/// The form of a slope condition handler (declared through it below).
using SlopeCondition = bool(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

/// Entry 232: the segment's slope class, tests 631 (up to 30 degrees), 632 (to 60), 633 (below
/// 90), 634 (vertical), 635 (flat), 636 (above the ledge settings' limit); raw false without
/// a segment; the negate bit on every result.
SlopeCondition Condition_SegmentSlopeClass;
/// Entries 253 (equal), 254 (at least), 255 (at most): the segment's slope in degrees, or the
/// wall-crawl attach surface's without a markup; raw false with neither.
SlopeCondition Condition_SegmentSlopeAngle;
/// Entries 256 (equal), 257 (at least), 258 (at most): the slope of her contact normal in
/// degrees, held in truncated hundredths.
SlopeCondition Condition_ContactSlope;

/// Entry 211: her crawl-surface probe, aimed from 25 units up her target markup's segment (at
/// her attach parameter) down along it, hits a crawlable primitive; raw false without a target
/// markup or a probe element of that index; the negate bit on the answer.
SlopeCondition Condition_CrawlableBelowSegment;

/// A segment's slope in truncated hundredths of a degree from its rise D (P1 - P0): 0 flat,
/// 9000 vertical, -1 for a segment of no length.
int32_t SegmentSlopeHundredths(const Vector3& rise);

}  // namespace zyn
