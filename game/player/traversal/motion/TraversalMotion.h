#pragma once
// The motion a traversal search follows her along: the heading her prediction request
// predicts, the direction her scores measure angles from, and the velocity her predicted path
// starts with. Moving, her path starts at her own velocity and her scores look along it; as a
// jump starts from rest, it starts with the take-off her jump's tuning gives her along the
// heading, so a standing jump's path rises as the jump will. At rest and not jumping, her path
// stands and her scores look along the heading.
//
//   zyn::TraversalSearch::SetupMotion(player, request, heading);    // before the context
//   const zyn::TraversalMotion& motion = zyn::Player::Of(&player)->traversalMotion;

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct JumpTuning;
struct PredictionRequest;

struct TraversalMotion {
  float heading = 0.0f;        ///< radians, the request's predicted heading
  Vector3 direction = {};      ///< unit: the reference direction of her scores
  Vector3 velocity = {};       ///< units per frame: where her predicted path starts going
};

namespace TraversalSearch {

/// The motion of a search with `heading` from her velocity and, for a jump taking off from
/// rest, the launch of `jump` (null: no jump starts); her stored motion takes it.
TraversalMotion PredictMotion(const Vector3& velocity, float heading, const JumpTuning* jump);

/// Her motion for a search of the request with the predicted heading: her total velocity and
/// the jump tuning of her first controller's state. Nothing without a player.
void SetupMotion(Instance& player, const PredictionRequest& request, float heading);

}  // namespace TraversalSearch

}  // namespace zyn
