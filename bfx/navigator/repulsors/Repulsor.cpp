/*
 * Keeps each repulsor in step with its space: construction adds a proxy, a list entry and a live
 * count, and destruction takes back all three. Position changes made here go through
 * SetPositionLocal, which moves the proxy along with the stored point. Owners may replace movement
 * and position lookup with callbacks, and then the stored position can differ from the one
 * GetPosition reports. The public create and destroy functions take the middleware lock, while the
 * constructor leaves locking to its caller.
 */
#include "bfx/navigator/repulsors/Repulsor.h"

#include "bfx/navigator/components/NavigatorInstance.h"
#include "bfx/navigator/components/NavigatorSpaceComponent.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"

namespace bfx {

namespace {

Box ProxyBox(const Vec3& p, float reach) {
  return {{p.x - reach, p.y - reach, p.z - reach}, {p.x + reach, p.y + reach, p.z + reach}};
}

}  // namespace

RepulsorImpl::RepulsorImpl(Space* space, const Vec3& position, const Vec3& velocity, const RepulsorShape& shape,
                           float fullReach, uint32_t layerMask, uint32_t pushMask, void* owner, int32_t ownerKind)
    : space_(space),
      position_(position),
      velocity_(velocity),
      shape_(shape),
      layerMask_(layerMask),
      pushMask_(pushMask),
      fullReach_(fullReach),
      reach_(fullReach),
      owner_(owner),
      ownerKind_(ownerKind) {
  NavigatorSpaceComponent* navigator = Navigator();
  // The sweep stores this as the body's user pointer, which GetNeighbours casts back to a
  // repulsor.
  proxy_ = navigator->GetBroadPhase().Add(ProxyBox(position, fullReach), this);
  NavigatorInstance* instance = navigator->GetInstance();
  serial_ = instance->TakeRepulsorSerial();
  navigator->GetRepulsors().Push(this);
  ++instance->liveRepulsors;
}

RepulsorImpl::~RepulsorImpl() {
  // DestroyRepulsor already holds this lock when it gets here, so the code relies on the lock
  // being one that the same thread may take again.
  const MiddlewareLock lock;
  NavigatorSpaceComponent* navigator = Navigator();
  navigator->GetBroadPhase().Remove(proxy_);
  Array<RepulsorImpl*>& repulsors = navigator->GetRepulsors();
  for (int32_t i = 0; i < repulsors.Count(); ++i) {
    if (repulsors[i] != this) continue;
    // The list keeps its order: the repulsion pass walks it in creation order.
    for (int32_t j = i + 1; j < repulsors.Count(); ++j) repulsors[j - 1] = repulsors[j];
    repulsors.PopBack();
    break;
  }
  --navigator->GetInstance()->liveRepulsors;
  area_.Reset();
}

NavigatorSpaceComponent* RepulsorImpl::Navigator() const { return GetNavigatorComponent(space_); }

void RepulsorImpl::SetPosition(const Vec3& worldPoint) {
  const MiddlewareLock lock;
  SetPositionLocal(space_->WorldToLocal(worldPoint));
}

void RepulsorImpl::SetVelocity(const Vec3& worldVelocity) {
  const MiddlewareLock lock;
  // A velocity is a direction, so it is only rotated; converting it as a point would add the
  // space's offset.
  velocity_ = TransformDirection(worldVelocity, space_->GetWorldToSpace());
}

void RepulsorImpl::SetLayerMask(uint32_t mask) {
  const MiddlewareLock lock;
  layerMask_ = mask;
}

void RepulsorImpl::SetPositionLocal(const Vec3& p) {
  position_ = p;
  // The box is rebuilt from reach_ here, which is how a reach set by the adaptation gets to the
  // broad phase.
  Navigator()->GetBroadPhase().Move(proxy_, ProxyBox(p, reach_));
}

void RepulsorImpl::Move(const Vec3& d, float factor) {
  if (moveCallback_ != nullptr) {
    // The stored position and the proxy are not touched on this path; they follow only if the
    // owner calls SetPosition or SetPositionLocal.
    moveCallback_(userData_, d, factor);
  } else {
    SetPositionLocal(position_ + d * factor);
  }
}

Vec3 RepulsorImpl::GetPosition() const {
  // The proxy is built from the stored position, so an answer from the callback does not move it.
  if (positionCallback_ == nullptr) return position_;
  Vec3 p;
  positionCallback_(&p, userData_);
  return p;
}

void RepulsorImpl::GetNeighbours(Array<RepulsorImpl*>* out, bool filtered) const {
  // Pairs are overlaps of boxes, so a neighbour near a corner may be farther away than the reach.
  // out is not cleared first.
  for (const NBody* body : proxy_->pairs) {
    auto* neighbour = static_cast<RepulsorImpl*>(body->user);
    // The same test as IsPushedBy: with a layer mask of 1, a neighbour whose push mask is 3 is
    // kept and one whose push mask is 2 is dropped.
    if (!filtered || (neighbour->pushMask_ & layerMask_) != 0) out->Push(neighbour);
  }
}

void RepulsorImpl::SetCallbacks(RepulsorStateCallback state, RepulsorMoveCallback move,
                                RepulsorPositionCallback position, void* userData) {
  // All four values are replaced together. Passing null for a callback restores its default, and
  // the three share one userData.
  stateCallback_ = state;
  moveCallback_ = move;
  positionCallback_ = position;
  userData_ = userData;
}

namespace {

/// A fixed repulsor in the space, or null when the space has no navigator (a serial is used
/// up all the same).
RepulsorImpl* CreateFixedRepulsor(Space* space, const Vec3& position, const Vec3& velocity,
                                  const RepulsorShape& shape, int32_t tag, float factor, uint32_t mask) {
  NavigatorSpaceComponent* navigator = GetNavigatorComponent(space);
  if (navigator == nullptr) {
    if (NavigatorInstance* instance = GetNavigatorInstance()) instance->TakeRepulsorSerial();
    return nullptr;
  }
  // The smallest reach is passed as the full reach, so the adaptation has no room to grow or
  // shrink this repulsor. With radii 1, 0.5 and 0.5 it stays at 2.
  auto* repulsor = new (kCategoryNavigator)
      RepulsorImpl(space, space->WorldToLocal(position), TransformDirection(velocity, space->GetWorldToSpace()), shape,
                   shape.MinimumReach(), mask, mask, nullptr, kRepulsorOwnerNone);
  // With no state callback set, the repulsion pass treats this repulsor as fixed whatever its
  // weight; the weight matters only between two sides that can both move.
  repulsor->SetWeight(kMaxFloat);
  repulsor->SetTag(tag);
  repulsor->SetFactor(factor);
  return repulsor;
}

}  // namespace

RepulsorImpl* CreateRepulsorInSpace(const ResourceHandle& space, const Vec3& position, const Vec3& velocity,
                                    const RepulsorShape& shape, int32_t tag, float factor, uint32_t mask) {
  const MiddlewareLock lock;
  return CreateFixedRepulsor(static_cast<Space*>(space.Resolve()), position, velocity, shape, tag, factor, mask);
}

RepulsorImpl* CreateRepulsor(const Vec3& position, const Vec3& velocity, const RepulsorShape& shape, int32_t tag,
                             float factor, uint32_t mask) {
  const MiddlewareLock lock;
  return CreateFixedRepulsor(GetDefaultSpace(), position, velocity, shape, tag, factor, mask);
}

void DestroyRepulsor(RepulsorImpl* repulsor) {
  const MiddlewareLock lock;
  // The destructor does the unregistering, so deleting is all that is needed, and deleting null
  // does nothing.
  delete repulsor;
}

}  // namespace bfx
