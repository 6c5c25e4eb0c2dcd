#pragma once
// The heading the player takes toward her traversal target, by the kind of target her
// candidate record holds: the record's own heading, her yaw turned by a quarter or half
// turn, or her stick's control heading. The result becomes her candidate record's heading.
//
//   const float heading = zyn::ComputeTargetHeading(player, player.candidateTarget);

namespace zyn {

class Player;
struct TraversalTargetRecord;

float ComputeTargetHeading(Player& player, const TraversalTargetRecord& record);

}  // namespace zyn
