#pragma once
// The collision layer's box query: which bodies overlap an oriented box. The rigid-body
// world is not built yet: this least world keeps the boxes it is given, each with the
// instance it belongs to, and answers the query with the separating-axis test.
//
//   uint32_t body = zyn::GetCollisionWorld().AddBox({centre, halfExtents, rotation}, crate);
//   zyn::CollisionBoxHits hits;
//   if (zyn::CollisionBoxQuery(centre, halfExtents, rotation, &hits) != 0) ... hits.instances
//   zyn::GetCollisionWorld().RemoveBody(body);

#include <cstdint>

#include "engine/collision/OrientedBox.h"
#include "engine/core/containers/Array.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The bodies a box query met.
struct CollisionBoxHits {
  static constexpr uint32_t kCapacity = 32;
  Instance* instances[kCapacity];
  uint32_t count;    ///< bodies written, at most kCapacity
  bool overflowed;   ///< more bodies overlapped than fit
};

/// True when the boxes overlap or touch (a separating axis must leave a gap).
bool OrientedBoxesOverlap(const OrientedBox& a, const OrientedBox& b);

class CollisionWorld {
 public:
  /// Adds a box body of an instance (null for world geometry); returns its id.
  uint32_t AddBox(const OrientedBox& box, Instance* owner);
  /// Removes a body; an unknown id does nothing.
  void RemoveBody(uint32_t id);
  /// Removes every body.
  void Clear();
  /// Writes the owners of the bodies overlapping the box, in the order they were added;
  /// returns how many it wrote.
  uint32_t QueryBox(const OrientedBox& box, CollisionBoxHits* out) const;

 private:
  struct Body {
    uint32_t id;
    OrientedBox box;
    Instance* owner;
  };
  Array<Body> bodies_;
  uint32_t nextId_ = 1;
};

/// The world's collision layer.
CollisionWorld& GetCollisionWorld();

/// The box query of the world's collision layer.
uint32_t CollisionBoxQuery(const Vector3& centre, const Vector3& halfExtents, const Quaternion& rotation,
                           CollisionBoxHits* out);

}  // namespace zyn
