#pragma once
// The wall-crawl measures behind the attach conditions: whether a surface is steep enough to
// cling to and lies ahead of her motion and her facing, whether she is high enough above the
// ground, and the probe sweep along her predicted flight that finds a wall to attach to. Her
// crawl probes are elements of her object family, read through PlayerGroundProbes; an index
// that names no element counts as a probe that did not hit.
//
//   if (zyn::WallCrawl::CanAttachToSurface(*player, hit.normal)) ...
//   if (zyn::WallCrawl::SweepAttach(*player, true, false) == zyn::WallCrawl::kAttachPossible) ...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Player;
struct PlayerProbeResult;

namespace WallCrawl {

/// False for a surface whose normal's |z| reaches the sine of the steepness limit, or that
/// her horizontal motion (her forward (0, -1, 0) when she barely moves) approaches at more
/// than the approach limit; else true when she faces into it within the facing limit (alias
/// WallCrawl_CanAttachToSurface).
bool CanAttachToSurface(const Player& player, const Vector3& normal);

/// True when she stands more than the minimum height above the ground her ground probe finds
/// (no ground found: the minimum + 100) (alias WallCrawl_IsHighAboveGround).
bool IsHighAboveGround(const Player& player);

/// SweepAttach's answers.
inline constexpr int32_t kAttachPossible = 3;
inline constexpr int32_t kAttachNone = 0;
/// The span after a success during which flickering probes still answer possible (ms).
inline constexpr uint32_t kAttachGraceMs = 67;
/// Samples her flight (one sample at her position without `sweep`) and evaluates the six
/// sweep probes from each point; a sample succeeds when all four surface probes lie on
/// crawlable surface within reach (`eitherPair`: the first pair, or one alternative probe).
/// A success stores the averaged surface, the instance found and the time, and answers
/// kAttachPossible; so does a miss within kAttachGraceMs of the last success while some
/// probes still found surface (alias WallCrawl_SweepAttach).
int32_t SweepAttach(Player& player, bool sweep, bool eitherPair);

/// Where her crawl reference bone will be `frames` frames ahead, for the attach test ahead
/// of her flight: `start` the bone's position now, `end` that position carried at her launch
/// speed (the candidate's launch velocity in her frame) and falling under gravity. The
/// direction is her heading while the candidate has a jump record whose speed her launch
/// outruns by more than 0.1 (something pushed her faster than that jump throws), else the
/// bone's forward on the level (alias WallCrawl_PredictBonePosition).
void PredictBonePosition(const Player& player, float frames, Vector3* start, Vector3* end);
/// The launch speed past a jump record's speed beyond which the prediction follows her heading.
inline constexpr float kLaunchOutrunsRecord = 0.1f;

/// Element `index` of her family record (refreshed when forced or due) into `out`; false,
/// with `out` an empty miss, for an index that names no element.
bool ReadProbe(const Player& player, int32_t index, bool force, PlayerProbeResult* out);
/// The element hit a crawlable surface.
bool OnCrawlableSurface(const PlayerProbeResult& result);
/// The world matrix of her crawl reference bone (her world matrix when she has no such bone).
Matrix ReferenceBone(const Player& player);

}  // namespace WallCrawl
}  // namespace zyn
