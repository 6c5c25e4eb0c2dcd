#pragma once
// The measures the ledge moves publish to her animation graph: the distances from her attach
// point to the ends of the markup she holds (measured at most once a frame, published only
// when they change) and the bend angle of a corner ahead, which conditions 235 and 236 read.
//
//   zyn::Ledge::MeasureDistancesToEnds(ctx);                  // "markup_distfromattachto*end"
//   zyn::Ledge::PublishCornerBendAngle(ctx, cosine, true, false);

#include <cstdint>

namespace zyn {

class Instance;
class StateControl;

namespace Ledge {

/// How far the end walks look: a side without an end within it reads this.
inline constexpr float kEndWalkReach = 100.0f;

/// Once per game frame: walks her markup 100 back and 100 on from her ledge parameter; every
/// result but a joint with another markup (kind 6) shortens its side; then publishes the pair.
void MeasureDistancesToEnds(StateControl* ctx);
/// Sets "markup_distfromattachtoleftend" and "markup_distfromattachtorightend" unless the
/// pair equals the one last published (kept in her controller 0).
void PublishDistancesToEnds(Instance& instance, float left, float right);
/// The corner's bend in degrees from the cosine (180 less it when mirrored) becomes
/// "markup_cornerbendangle"; the controller keeps it (360 less it when reflex) and marks it
/// valid.
void PublishCornerBendAngle(StateControl* ctx, float cosine, bool mirrored, bool reflex);

}  // namespace Ledge
}  // namespace zyn
