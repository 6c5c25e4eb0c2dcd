#pragma once
// What the multibody client reads and keeps in an instance's components that are built
// elsewhere: the collide component's collision sets, its three group mask words, its
// definition's dynamic-body bit and the static shape list it holds; and the skeleton's rest
// positions and current segment matrices, the matrices that carry the instance's drawable,
// markers, the character services a proxy asks, and the wind. The least links know no components: no sets, no
// masks, no skeleton, no matrices, no markers, no stance, no wind, and nowhere to keep a static shape list.
//
//   zyn::ScopedService<zyn::MultibodyInstanceLinks> use(zyn::MultibodyInstanceLinksSlot(), fake);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct CollisionSet;
struct StaticShapeList;

/// One marker of a model: its segment, its point in the segment's frame, its id and its
/// flag bits.
struct FamilyMarker {
  uint32_t segment;
  Vector3 local;
  uint32_t id;
  uint16_t flags = 0;
};

class MultibodyInstanceLinks {
 public:
  virtual ~MultibodyInstanceLinks() = default;
  /// The collide component's collision set at index, or null (no component, no such set).
  virtual const CollisionSet* FindCollisionSet(Instance& instance, uint32_t index) = 0;
  /// The collide component's three group mask words; false (out untouched) without one.
  virtual bool GetGroupMasks(Instance& instance, uint32_t masks[3]) = 0;
  /// The collide component's static-shape-list field, or null without a component.
  virtual StaticShapeList** StaticShapesField(Instance& instance) = 0;
  /// The sum of the rest translations of the bone and its ancestors (zero without a skeleton).
  virtual Vector3 BoneRestPosition(Instance& instance, uint32_t bone) = 0;
  /// The current (previous frame's) segment matrix of a bone; false without one.
  virtual bool GetSegmentMatrix(Instance& instance, uint32_t bone, Matrix* out) = 0;
  virtual bool GetPreviousSegmentMatrix(Instance& instance, uint32_t bone, Matrix* out) = 0;
  /// The transform component's current matrices that move with the instance (the base, the
  /// segments and the extras; or the segments alone for a one-segment model that asks so),
  /// marking its drawable for refresh; null (count 0) without a transform component.
  virtual Matrix* MatricesToMove(Instance& instance, uint32_t* count) = 0;
  /// The position the instance's uber-object section holds for it; false without one.
  virtual bool GetUberSectionPosition(Instance& instance, Vector3* out) = 0;
  /// The markers of the instance's object's model at index; null past the last model.
  virtual const FamilyMarker* ModelMarkers(Instance& instance, uint32_t model, uint32_t* count) = 0;
  /// The matrix of the instance's marker (a marker reference word); false when it does not resolve.
  virtual bool ResolveMarkerMatrix(Instance& instance, uint32_t marker, Matrix* out) = 0;
  /// The player's designated segment matrix; false for other instances.
  virtual bool GetPlayerAnchorMatrix(Instance& instance, Matrix* out) = 0;
  /// The character services' truths a proxy reads: the alternate stance, the NPC state
  /// property; and the NPC's two proxy hooks when they are due.
  virtual bool InAlternateStance(Instance& instance) = 0;
  virtual bool NpcStatePropertyHolds(Instance& instance) = 0;
  virtual void RunNpcProxyHooks(Instance& instance) = 0;
  /// Sets a parameter of the instance's sound component (added when missing); false without one.
  virtual bool SetSoundParameter(Instance& instance, uint32_t parameter, float value) = 0;
  /// The wind at a point near the instance, in units per frame.
  virtual Vector3 WindAt(Instance& instance, const Vector3& position) = 0;
};

/// The links in force.
ServiceSlot<MultibodyInstanceLinks>& MultibodyInstanceLinksSlot();
MultibodyInstanceLinks& GetMultibodyInstanceLinks();

}  // namespace zyn
