#pragma once
// A repulsor: a circle in one navigation space that agents keep away from. Every mover has
// one, and game objects in repulsor mode get one. It owns a proxy box in its space's broad
// phase, position ± reach on every axis; the proxies overlapping it are its neighbourhood,
// which the movers' avoidance reads. Positions and velocities are held in the space frame.
//
//   bfx::RepulsorImpl* post = bfx::CreateRepulsor(worldPosition, worldVelocity, shape, tag, 1.0f, mask);
//   post->SetPosition(newWorldPosition);
//   bfx::DestroyRepulsor(post);
//
// A mover constructs its own with the full constructor, then sets its weight, tag, area and
// callbacks; it reads its neighbours through GetNeighbours. In the movers' words: the
// reaction mask is the layer mask and the category mask the push mask; a neighbour's bulk,
// repulsion class, repulsion scale, flag word, horizon distance and id are its weight, tag,
// factor, push mask, current reach and serial; the class, push and position callbacks are
// the state, move and position callbacks.

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/HandleTargetBase.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class NBody;
class NavigatorSpaceComponent;
class RepulsorImpl;
class ResourceHandle;
class Space;

/// The repulsor's radii: r0 is the radius the repulsion pass keeps clear; r0 + r1 + r2 is the
/// smallest reach its neighbourhood may shrink to.
struct RepulsorShape {
  float r0;
  float r1;
  float r2;

  float MinimumReach() const { return r0 + r1 + r2; }
};

/// How a repulsor may move in the repulsion pass.
enum RepulsorMotion : int32_t {
  kRepulsorFixed = 0,
  /// Only along the pair record's axis.
  kRepulsorAlongAxis = 1,
  kRepulsorFree = 2,
};

/// One repulsor's side of a pair in the repulsion pass, filled when the pair is formed.
struct RepulsorPairState {
  RepulsorImpl* repulsor;
  float r0;
  /// A RepulsorMotion: free until the state callback says otherwise.
  int32_t state;
  Vec3 axis;
  float share;
  /// Where the repulsor stood when the pair was formed.
  Vec3 reference;
};

/// Fills the repulsor's pair state; without it the repulsor is fixed.
using RepulsorStateCallback = void (*)(void* userData, RepulsorPairState* state);
/// Applies a displacement (space frame) scaled by factor; without it the position changes.
using RepulsorMoveCallback = void (*)(void* userData, const Vec3& displacement, float factor);
/// The current position (space frame); without it the stored position is used.
using RepulsorPositionCallback = void (*)(Vec3* out, void* userData);

/// Owner kinds.
inline constexpr int32_t kRepulsorOwnerNone = 0;
inline constexpr int32_t kRepulsorOwnerMover = 1;

class RepulsorImpl : public HandleTargetBase {
 public:
  /// A repulsor at p (space frame) with reach = full reach, weight 1, tag 0, factor 1, no
  /// callbacks; its proxy p ± fullReach enters the space's broad phase and it takes the
  /// navigator's next serial. The space must have a navigator component.
  RepulsorImpl(Space* space, const Vec3& position, const Vec3& velocity, const RepulsorShape& shape, float fullReach,
               uint32_t layerMask, uint32_t pushMask, void* owner, int32_t ownerKind);
  /// Leaves the broad phase and the space's list, releases its area and detaches its handles.
  ~RepulsorImpl() override;

  /// A world point, moved into the space frame.
  void SetPosition(const Vec3& worldPoint);
  /// A world vector, rotated into the space frame.
  void SetVelocity(const Vec3& worldVelocity);
  /// The classes this repulsor belongs to, under the lock.
  void SetLayerMask(uint32_t mask);
  /// The classes this repulsor pushes.
  void SetPushMask(uint32_t mask) { pushMask_ = mask; }
  /// Moves to p (space frame); the proxy becomes p ± the current reach.
  void SetPositionLocal(const Vec3& p);
  /// Applies d × factor through the move callback, or moves the stored position.
  void Move(const Vec3& d, float factor);
  /// The position callback's answer, else the stored position (space frame).
  Vec3 GetPosition() const;

  /// The repulsors of the proxy's overlapping pairs, appended to `out`; with `filtered`,
  /// only those whose push mask shares a bit with this layer mask.
  void GetNeighbours(Array<RepulsorImpl*>* out, bool filtered) const;
  /// Whether this repulsor is pushed by `other`: its layer mask meets the other's push mask.
  bool IsPushedBy(const RepulsorImpl& other) const { return (layerMask_ & other.pushMask_) != 0; }

  void SetWeight(float weight) { weight_ = weight; }
  void SetTag(int32_t tag) { tag_ = tag; }
  void SetFactor(float factor) { factor_ = factor; }
  void SetShape(const RepulsorShape& shape) { shape_ = shape; }
  /// The area the owner stands in (kept until replaced or destroyed).
  void SetArea(const AreaHandle& area) { area_ = area; }
  void SetCallbacks(RepulsorStateCallback state, RepulsorMoveCallback move, RepulsorPositionCallback position,
                    void* userData);
  /// The reach the adaptation chose; it takes effect at the next SetPositionLocal.
  void SetReach(float reach) { reach_ = reach; }
  void SetMoved(bool moved) { moved_ = moved ? 1 : 0; }
  /// The side a walker passes this repulsor on (0 none, 1, 2), written during its step.
  void SetPassSide(int32_t side) { passSide_ = side; }

  Space* GetSpace() const { return space_; }
  const Vec3& GetStoredPosition() const { return position_; }
  const Vec3& GetVelocity() const { return velocity_; }
  const RepulsorShape& GetShape() const { return shape_; }
  /// The bulk the repulsion pass shares pushes by (heavier moves less).
  float GetWeight() const { return weight_; }
  /// The repulsion class, kept for the owner.
  int32_t GetTag() const { return tag_; }
  /// The repulsion scale, kept for the owner.
  float GetFactor() const { return factor_; }
  uint32_t GetLayerMask() const { return layerMask_; }
  /// The flag word neighbours are filtered by.
  uint32_t GetPushMask() const { return pushMask_; }
  float GetFullReach() const { return fullReach_; }
  /// The current half-size of the proxy box: the horizon of velocity obstacles.
  float GetReach() const { return reach_; }
  const AreaHandle& GetArea() const { return area_; }
  NBody* GetProxy() const { return proxy_; }
  void* GetOwner() const { return owner_; }
  int32_t GetOwnerKind() const { return ownerKind_; }
  bool WasMoved() const { return moved_ != 0; }
  int32_t GetPassSide() const { return passSide_; }
  /// The repulsor's id.
  int32_t GetSerial() const { return serial_; }
  RepulsorStateCallback GetStateCallback() const { return stateCallback_; }
  void* GetUserData() const { return userData_; }

 private:
  NavigatorSpaceComponent* Navigator() const;

  Space* space_;
  Vec3 position_;
  Vec3 velocity_;
  RepulsorShape shape_;
  float weight_ = 1.0f;
  int32_t tag_ = 0;
  float factor_ = 1.0f;
  uint32_t layerMask_;
  uint32_t pushMask_;
  float fullReach_;
  float reach_;
  AreaHandle area_;
  NBody* proxy_ = nullptr;
  void* owner_;
  int32_t ownerKind_;
  uint8_t moved_ = 0;
  RepulsorStateCallback stateCallback_ = nullptr;
  RepulsorMoveCallback moveCallback_ = nullptr;
  RepulsorPositionCallback positionCallback_ = nullptr;
  void* userData_ = nullptr;
  int32_t serial_;
  int32_t passSide_ = 0;
};

/// A fixed repulsor (weight FLT_MAX) in the default space; both masks are `mask` and its
/// reach is r0 + r1 + r2. Null when there is no default space with a navigator. Under the lock.
RepulsorImpl* CreateRepulsor(const Vec3& position, const Vec3& velocity, const RepulsorShape& shape, int32_t tag,
                             float factor, uint32_t mask);
/// As CreateRepulsor, in the handle's space; a space that is gone uses up a serial and
/// gives null.
RepulsorImpl* CreateRepulsorInSpace(const ResourceHandle& space, const Vec3& position, const Vec3& velocity,
                                    const RepulsorShape& shape, int32_t tag, float factor, uint32_t mask);
/// Destroys the repulsor; null is ignored. Under the lock.
void DestroyRepulsor(RepulsorImpl* repulsor);

}  // namespace bfx
