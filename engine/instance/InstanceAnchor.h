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
// Still to come: the attach operations and the bone, model-marker and placement anchors,
// which need the instances' transform matrices and the loaded units' placement search.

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

  /// The cached instance while its birth serial still matches, else the one filed under
  /// the id (null for none or a dying one). The cache is not refreshed.
  Instance* Resolve() const;

  uint32_t introId;
  Instance* cachedInstance;
  uint32_t cachedBirthSerial;
};

}  // namespace zyn
