#pragma once
// What a collide component asks of its instance's other parts that the instance layer does
// not model yet: the collision part of the object's model data (with the section it was
// loaded in, for validation), the mesh's current collision model, the trigger component, the
// object's kind, the transform's skeleton matrices, the carrier that resolves an attached
// object's markers and the drawable. InstanceCollideParts answers from the instance layer.

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct ObjectCollisionModels;

/// An instance's skeleton matrices as its transform component keeps them: the root matrix,
/// then one matrix per segment, then the model's extra matrices.
struct SegmentMatrices {
  Matrix* matrices = nullptr;  ///< the root matrix; null when the instance has none
  uint32_t segmentCount = 0;
  uint32_t matrixCount = 0;    ///< root, segments and extras
  /// The matrix of a segment (below segmentCount).
  Matrix& Segment(uint32_t index) const { return matrices[1 + index]; }
};

/// An object's collision models and the loaded bytes they must lie in.
struct CollisionModelSource {
  const ObjectCollisionModels* models = nullptr;
  const void* section = nullptr;
  size_t size = 0;
};

class CollideInstanceParts {
 public:
  virtual ~CollideInstanceParts() = default;
  /// The instance's collision models; models null when its object has none.
  virtual CollisionModelSource GetCollisionModels(const Instance& instance) = 0;
  /// The mesh component's current collision model index.
  virtual uint32_t CurrentCollisionModel(const Instance& instance) = 0;
  /// Gives the instance its trigger component.
  virtual void CreateTriggerComponent(Instance& instance) = 0;
  /// The instance's object is an uber-object section or a composite (object kinds 2, 3).
  virtual bool IsCompositeObject(const Instance& instance) = 0;
  /// The current or previous-frame matrices; matrices null when there are none.
  virtual SegmentMatrices GetSegmentMatrices(Instance& instance, bool previous) = 0;
  /// The marker lookup of an object whose carrier resolves its markers: by id, or by key.
  virtual int32_t FindCarrierMarker(Instance& instance, uint32_t idOrKey, bool byKey, Matrix& out,
                                    bool previous) = 0;
  /// Marks the instance's drawable for a transform update.
  virtual void MarkDrawableDirty(Instance& instance) = 0;
};

/// The instance layer's answers, in force by default: the models and the section of the
/// object's "CollideComponent" definition, the mesh component's current model, the transform
/// component's matrices; an instance that activates triggers joins the world's activators.
/// No composite object kind or carrier exists in the instance layer yet: those answer as the
/// object had none.
class InstanceCollideParts final : public CollideInstanceParts {
 public:
  CollisionModelSource GetCollisionModels(const Instance& instance) override;
  uint32_t CurrentCollisionModel(const Instance& instance) override;
  void CreateTriggerComponent(Instance& instance) override;
  bool IsCompositeObject(const Instance&) override { return false; }
  SegmentMatrices GetSegmentMatrices(Instance& instance, bool previous) override;
  int32_t FindCarrierMarker(Instance&, uint32_t, bool, Matrix&, bool) override { return 0; }
  void MarkDrawableDirty(Instance& instance) override;
};

ServiceSlot<CollideInstanceParts>& CollideInstancePartsSlot();
inline CollideInstanceParts& GetCollideInstanceParts() { return CollideInstancePartsSlot().Get(); }

}  // namespace zyn
