#pragma once
// The layered players of instances whose object carries an animation set ("AnimComponent")
// and runs no animation graph: each such instance gets a one-layer component over its object's
// skeleton that plays the set's first request, and every frame its layers update and evaluate.
// Instances that are gone lose their players at the next step.
//
//   zyn::StepLayeredInstances(frameTime);          // once a frame, in the animation phase
//   zyn::AnimComponent* anim = zyn::FindLayeredInstance(*lantern);   // null: none

#include <cstdint>

namespace zyn {

class AnimComponent;
class Instance;
class OldAnimationPlayers;
struct AnimSetData;
struct SkeletonSegment;

/// Most instances with a layered player.
inline constexpr uint32_t kMaxLayeredInstances = 64;

/// A player for `owner` over the skeleton (one layer, the set's first request playing); null
/// (logged) when all are taken; the owner's own when it has one.
AnimComponent* CreateLayeredInstance(Instance& owner, const AnimSetData& set, const SkeletonSegment* bones,
                                     uint32_t boneCount);
AnimComponent* FindLayeredInstance(const Instance& owner);
void DestroyLayeredInstance(const Instance& owner);
/// Players now.
uint32_t LayeredInstanceCount();
/// Frees every player (the instance system is cleared).
void ClearLayeredInstances();

/// The players as the graphs' "OldAnimationSystem" nodes reach them: a node gives its owner one
/// (from its object's set and model 0's skeleton) which the step below then leaves to the graph.
OldAnimationPlayers& HostedLayeredPlayers();
/// Installs them for the nodes.
void InstallHostedLayeredPlayers();

/// Gives a player to every instance whose resident object has an accepted set and a skeleton
/// (model 0's bones), drops the players of instances that are gone, then updates and evaluates
/// every player.
void StepLayeredInstances(float frameTime);

}  // namespace zyn
