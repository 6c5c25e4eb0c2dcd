#pragma once
// Anchors: small copyable references to a place in the world that stay valid while
// instances are removed and born again. They hold the placement's unique id, never a
// counted reference, and find the instance again by that id when their cache is stale.
//
//   zyn::IAnchor* anchor = new zyn::BaseInstanceAnchor(door->uniqueId);
//   zyn::Vector3 at;
//   anchor->GetPosition(&at);             // zero once the door is gone
//   zyn::IAnchor* copy = anchor->Clone();
//   delete anchor;
//
// Four kinds: an instance, one bone of an instance, one segment (marker) of an instance's
// model, and a placement record in any loaded unit. Attaching to a target that is gone,
// or with a child or target without current matrices, does nothing.

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

class IAnchor {
 public:
  /// A new anchor of the same class with the same fields (cache included).
  virtual IAnchor* Clone() const = 0;
  virtual ~IAnchor() = default;
  /// The place's position (four floats); zero when the target is gone.
  virtual void GetPosition(Vector3* out) = 0;
  /// The place's Euler rotation (x, y, z, w); zero when the target is gone.
  virtual void GetRotation(Euler* out) = 0;
  /// The stream unit the place belongs to; 0 when the target is gone.
  virtual uint32_t GetStreamUnitID() = 0;
  /// Attaches `child` to the place keeping its current placement.
  virtual void AttachKeepingPosition(Instance* child) = 0;
  /// Attaches `child` to the place.
  virtual void Attach(Instance* child) = 0;
};

/// The instance filed under an intro id, cached with its birth serial when made: the cache
/// answers while the serial still matches, else the id is looked up again.
struct IntroInstanceCache {
  explicit IntroInstanceCache(uint32_t introId);
  Instance* Resolve() const;

  uint32_t introId;
  Instance* instance;
  uint32_t birthSerial;
};

/// An instance, found by its placement's unique id.
class BaseInstanceAnchor final : public IAnchor {
 public:
  /// Caches the instance filed under the id now (none: null and serial 0).
  explicit BaseInstanceAnchor(uint32_t introId);

  IAnchor* Clone() const override;
  /// The instance position.
  void GetPosition(Vector3* out) override;
  /// The instance's Euler rotation.
  void GetRotation(Euler* out) override;
  /// The current unit of the instance's stream component.
  uint32_t GetStreamUnitID() override;
  /// Attaches at bone 0 keeping the offset.
  void AttachKeepingPosition(Instance* child) override;
  /// Snaps to the instance: its model segment 0 when the child has a collision table,
  /// else its bone 0.
  void Attach(Instance* child) override;

  /// The cached instance while its birth serial still matches, else the one filed under
  /// the id (null for none or a dying one). The cache is not refreshed.
  Instance* Resolve() const { return target.Resolve(); }

  IntroInstanceCache target;
};

/// One bone of an instance, always looked up by the id (no cache).
class BaseInstanceBoneAnchor final : public IAnchor {
 public:
  BaseInstanceBoneAnchor(uint32_t introId, int32_t bone) : introId(introId), bone(bone) {}

  IAnchor* Clone() const override;
  /// The bone's current world translation; zero when the target is gone, has no
  /// matrices or the bone lies outside them.
  void GetPosition(Vector3* out) override;
  /// The bone matrix's (default-order) angles; zero as above.
  void GetRotation(Euler* out) override;
  uint32_t GetStreamUnitID() override;
  /// Attaches at the bone keeping the offset.
  void AttachKeepingPosition(Instance* child) override;
  /// Snaps to the bone.
  void Attach(Instance* child) override;

  uint32_t introId;
  int32_t bone;
};

/// One segment (marker) of an instance's model.
class ModelMarkerAnchor final : public IAnchor {
 public:
  /// Caches the instance filed under the id now, as BaseInstanceAnchor.
  ModelMarkerAnchor(uint32_t introId, int16_t segment);

  IAnchor* Clone() const override;
  /// The segment's world translation; (0, 0, 0, 1) when the target or segment is gone.
  void GetPosition(Vector3* out) override;
  /// The segment matrix's angles; zero when gone.
  void GetRotation(Euler* out) override;
  uint32_t GetStreamUnitID() override;
  /// Nothing.
  void AttachKeepingPosition(Instance* child) override;
  /// Snaps to the segment when child and target both have current matrices.
  void Attach(Instance* child) override;

  Instance* Resolve() const { return target.Resolve(); }

  IntroInstanceCache target;
  int16_t segment;
};

/// A placement record in whichever loaded unit holds it, born or not.
class MarkerAnchor final : public IAnchor {
 public:
  explicit MarkerAnchor(uint32_t introId) : introId(introId) {}

  IAnchor* Clone() const override;
  /// The record's position; zero while no loaded unit holds it.
  void GetPosition(Vector3* out) override;
  /// The record's rotation; zero while no loaded unit holds it.
  void GetRotation(Euler* out) override;
  /// The id of the loaded unit holding the record; 0 when none does.
  uint32_t GetStreamUnitID() override;
  /// Nothing.
  void AttachKeepingPosition(Instance* child) override;
  /// Nothing.
  void Attach(Instance* child) override;

  uint32_t introId;
};

}  // namespace zyn
