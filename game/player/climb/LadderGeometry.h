#pragma once
// The geometry of a ladder markup that the player code and the traversal handlers share. A
// ladder stores no rungs: point 0 is the top of its first rail, point 1 the rail's bottom and
// point 2 the bottom of the second rail; rungs lie evenly along the first rail from point 0,
// at the player's rung spacing, and the last few cannot be targeted.
//
//   const zyn::LadderFrame frame = zyn::Ladder::GetFrame(*ladder);
//   zyn::Vector3 grab, root;
//   zyn::Ladder::GrabPose(*player, &grab, &root, handPoint, *ladder);

#include "engine/core/math/Vector.h"

namespace zyn {

class Player;
struct Markup;

/// A ladder's axes: side = normalised(normal x (0, 0, 1)), third = side x normal (up along a
/// vertical ladder).
struct LadderFrame {
  Vector3 side;
  Vector3 normal;
  Vector3 third;
};

/// The rails of a ladder in the world: top and bottom of the first rail, the second rail's
/// bottom, the unit axis down the first rail and the width vector (second rail less first).
struct LadderRails {
  Vector3 top;
  Vector3 bottom;
  Vector3 secondBottom;
  Vector3 down;
  Vector3 width;
};

/// Projects p onto the plane through a with unit normal n (`planePoint`), then onto the
/// unbounded line a-b (`linePoint`, either may be null).
void ProjectOntoPlaneThenLine(Vector3* linePoint, Vector3* planePoint, const Vector3& p, const Vector3& n,
                              const Vector3& a, const Vector3& b);

namespace Ladder {

/// The player tuning the ladder geometry reads (byte offsets of her record).
inline constexpr uint32_t kRungSpacing = 2308;
inline constexpr uint32_t kUntargetableRungs = 2312;  ///< unsigned byte
inline constexpr uint32_t kStandOff = 2316;
inline constexpr uint32_t kGrabDepth = 2324;
inline constexpr uint32_t kFirstRungOffset = 2328;

LadderRails GetRails(const Markup& ladder);
/// Alias Ladder_GetFrame.
LadderFrame GetFrame(const Markup& ladder);
/// The height fraction of y between the top and bottom of the first rail (0 for a level rail).
float HeightFraction(const LadderRails& rails, const Vector3& y);
/// The vector from x's projection on the first rail to the nearest usable rung point, or to
/// the lowest usable point (or the ground beside her, when that is higher) for a projection
/// beyond it (alias Ladder_RungCorrection). A rung spacing of 0 or less puts every point on
/// the top rung.
Vector3 RungCorrection(const Player& player, const Markup& ladder, const Vector3& x);
/// The grab point: x moved onto its rung and centred between the rails; the root destination
/// lies the grab depth off the ladder and the first-rung offset down it (alias Ladder_GrabPose).
void GrabPose(const Player& player, Vector3* grab, Vector3* root, const Vector3& x, const Markup& ladder);
/// x on its rung, the grab depth off the ladder horizontally, the first-rung offset lower and
/// half the width across (alias Ladder_BodyPosition).
Vector3 BodyPosition(const Player& player, const Vector3& x, const Markup& ladder);

}  // namespace Ladder
}  // namespace zyn
