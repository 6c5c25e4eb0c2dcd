#pragma once
// The joint rule of the pair filters: two bodies held together by a joint that does not keep
// them colliding never collide with each other.

namespace zyn {

class PhysicsBody;

/// With `b` given: true when one of b's joints links it to `a` without the keep-colliding
/// flag. With `b` null: true when `a` has such a joint to the world. Both null: true.
bool BodiesJoined(const PhysicsBody* a, const PhysicsBody* b);

}  // namespace zyn
