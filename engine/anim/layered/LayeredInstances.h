#pragma once
// The layered players of instances whose object carries an animation set ("AnimComponent")
// and runs no animation graph: each such instance gets a one-layer component over its object's
// skeleton that plays the set's first request, and every frame its layers update and evaluate.
// Instances that are gone lose their players at the next step.
//
//   zyn::StepLayeredInstances(frameTime);          // once a frame, in the animation phase
//   zyn::AnimateInstance(*player, frameTime);      // a family that animates its own instances
//   zyn::AnimComponent* anim = zyn::FindLayeredInstance(*lantern);   // null: none
//   zyn::PoseLayeredInstance(*lantern, transform->current, transform->matrixCount);  // the rebuild

#include <cstdint>

namespace zyn {

class AnimComponent;
class Instance;
class OldAnimationPlayers;
struct Matrix;
struct AnimLayerSkeleton;
struct AnimSetData;
struct SkeletonSegment;

/// Most instances with a layered player.
inline constexpr uint32_t kMaxLayeredInstances = 64;

/// A player for `owner` with `layerCount` layers (at least one), layer 0 over the skeleton
/// with the set's first request playing; null (logged) when all are taken; the owner's own
/// when it has one.
AnimComponent* CreateLayeredInstance(Instance& owner, const AnimSetData& set, const SkeletonSegment* bones,
                                     uint32_t boneCount, uint32_t layerCount = 1);
/// CreateLayeredInstance from the owner's object: its accepted set and the skeleton of its
/// mesh's current model (else model 0's); null when the object has no set or no skeleton.
AnimComponent* CreateObjectLayeredInstance(Instance& owner, uint32_t layerCount);
AnimComponent* FindLayeredInstance(const Instance& owner);
/// The skeleton the owner's player animates (layer 0's), or null without a player.
const AnimLayerSkeleton* FindLayeredSkeleton(const Instance& owner);
/// The instance whose player holds the component, or null.
Instance* FindLayeredOwner(const AnimComponent& component);
/// Layer 0 of the owner's player takes the set and a skeleton made from the bones (its command
/// handler and everything else stay); false without a player.
bool RetargetLayeredInstance(const Instance& owner, const AnimSetData& set, const SkeletonSegment* bones,
                             uint32_t boneCount);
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
/// every player (one whose owner's family animates it only evaluates); a player whose layers
/// advanced marks its owner's transform for a rebuild.
void StepLayeredInstances(float frameTime);
/// The owner's animation update, for a family that animates its instances in its own frame
/// (SetAnimatedByFamily): its animation graph advances by `frameTime`, else its layered
/// player's layers update without their per-frame step, which the family runs itself
/// (AnimComponent::StepLayers). False when the owner has neither.
bool AnimateInstance(Instance& owner, float frameTime);
/// Builds layer 0's bone matrices of the owner's player from its last evaluated pose into `bones`
/// (bone 0 on, on the transform's root slot just before it); false when the owner has no player
/// of its own (none, or one its graph hosts), its transform has no root slot before `bones`, or
/// `count` is below the skeleton's bone count.
bool PoseLayeredInstance(Instance& owner, Matrix* bones, uint32_t count);

}  // namespace zyn
