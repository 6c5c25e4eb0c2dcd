// What happens to a portable in its holder's hands besides a plain drop: the forced release
// (with a flag's fade-out), the point it leaves the hands from, the throw and the slide down
// a markup as the master runs them and as the replicas replay them, and the held aim.
#include <cfloat>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayHit.h"
#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/world/markup/Markup.h"
#include "game/components/families/portable/PortableCarry.h"
#include "game/components/families/portable/PortablePreview.h"
#include "game/components/flags/FlagComponent.h"
#include "game/components/neighbours/CarryNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"

namespace zyn {

namespace portable_holding {

// The part of the holder's body height its hands are at, and the line-of-sight filter of the
// ray from there to the release point.
constexpr float kHandShare = 0.7f;
constexpr uint32_t kReleaseRayMask = 0xc7a41b83;

Vector3 HandPoint(Instance& holder) {
  Vector3 hands = holder.position;
  hands.z += kHandShare * GetCarryNeighbour().BodyHeight(holder);
  return hands;
}

// The throw along the holder's facing with the throw data's upward share at its largest
// speed, so the object follows the arc its preview shows.
Vector3 ThrowVelocity(const Instance& holder, const PortableData& data) {
  const PortableThrowData& t = data.throwData;
  Vector3 velocity = RotateVectorAboutZ(Vector3{0.0f, -1.0f, 0.0f, 0.0f}, holder.rotation.z);
  const float up = static_cast<float>(t.upwardPercent) / 100.0f;
  velocity.MulAssign(1.0f - up);
  velocity.z += up;
  velocity.MulAssign(t.maximumSpeed);
  return velocity;
}

// The point of a segment nearest to p.
Vector3 NearestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  Vector3 ab = b;
  ab.SubAssign(a);
  const float lengthSquared = Dot3(ab, ab);
  Vector3 ap = p;
  ap.SubAssign(a);
  float t = lengthSquared > 0.0f ? Dot3(ap, ab) / lengthSquared : 0.0f;
  t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
  ab.MulAssign(t);
  Vector3 out = a;
  out += ab;
  return out;
}

// A network session's replicas wait for the master; outside one the object runs it itself.
bool RunsHere(const Instance& object) { return object.netHandle == 0 || object.IsNetMaster(); }

}  // namespace portable_holding

using namespace portable_holding;

void ForcePortableRelease(PortableComponent& portable) {
  ReleasePortable(portable, true);
  if (FlagComponent* flag = FindFlagComponent(portable.owner)) flag->ForceFadeOut(GetShellNeighbour().GameClockMs());
}

Vector3 AdjustReleasePoint(const PortableComponent& portable, const Vector3& point) {
  Instance* holder = GetInstance(portable.holder);
  if (holder == nullptr || (holder->flags & Instance::kPlayerFlag) == 0) return point;
  const Vector3 hands = HandPoint(*holder);
  RayHit hit;
  if (!GetCollisionWorld().RayCast(kReleaseRayMask, hands, point, &hit, holder, nullptr)) return point;
  // Short of the obstacle by the clearance, never behind the hands (the holder and what
  // hangs from it are not hit).
  Vector3 back = point;
  back.SubAssign(hands);
  const float length = back.Length();
  if (!(length > 0.0f)) return hands;
  const float keep = hit.fraction * length - kReleaseClearance;
  if (!(keep > 0.0f)) return hands;
  back.MulAssign(keep / length);
  Vector3 out = hands;
  out += back;
  return out;
}

bool ComputePortableThrow(const PortableComponent& portable, PortableThrowArguments* out) {
  Instance* holder = GetInstance(portable.holder);
  if (holder == nullptr || portable.owner == nullptr || !portable.hasData) return false;
  out->position = AdjustReleasePoint(portable, portable.owner->position);
  out->spin = {};
  out->velocity = ThrowVelocity(*holder, portable.data);
  return true;
}

void ThrowPortableFromHolder(PortableComponent& portable) {
  PortableThrowArguments arguments;
  if (!ComputePortableThrow(portable, &arguments)) return;
  Instance& object = *portable.owner;
  if (!RunsHere(object)) return;
  if (object.netHandle != 0) GetCarryNeighbour().SendPortableThrow(object, arguments.position, arguments.spin, arguments.velocity);
  ThrowPortable(portable, arguments.position, arguments.spin, arguments.velocity);
}

void ReplayPortableThrow(PortableComponent& portable, const Vector3& position, const Vector3& spin, const Vector3& velocity) {
  ThrowPortable(portable, position, spin, velocity);
}

bool SlidePortableOnMarkup(PortableComponent& portable, const Markup* markup) {
  Instance* holder = GetInstance(portable.holder);
  if (portable.owner == nullptr) return false;
  if (markup == nullptr && holder != nullptr) markup = GetCarryNeighbour().HeldMarkup(*holder);
  if (markup == nullptr) return false;
  Instance& object = *portable.owner;
  // The line starts at the markup's point nearest the object and ends at the lower end of
  // that segment.
  float best = FLT_MAX;
  Vector3 linePoint, lineEnd;
  bool found = false;
  for (int32_t segment = 0; segment < markup->segmentCount; ++segment) {
    Vector3 a, b;
    if (!markup->GetSegment(segment, &a, &b)) break;
    const Vector3 near = NearestOnSegment(a, b, object.position);
    Vector3 gap = near;
    gap.SubAssign(object.position);
    const float distance = Dot3(gap, gap);
    if (distance < best) {
      best = distance;
      linePoint = near;
      lineEnd = a.z < b.z ? a : b;
      found = true;
    }
  }
  if (!found || !RunsHere(object)) return false;
  const uint32_t startMs =
      GetNetworkNeighbour().InSession() ? GetCarryNeighbour().SessionClockMs() : GetShellNeighbour().GameClockMs();
  if (object.netHandle != 0) GetCarryNeighbour().SendPortableSlide(object, linePoint, lineEnd, startMs);
  return StartPortableSlide(portable, linePoint, lineEnd, startMs);
}

bool ReplayPortableSlide(PortableComponent& portable, const Vector3& linePoint, const Vector3& lineEnd, uint32_t startMs) {
  return StartPortableSlide(portable, linePoint, lineEnd, startMs);
}

void UpdatePortableHeldAim(PortableComponent& portable) {
  Instance* holder = GetInstance(portable.holder);
  if (holder == nullptr) return;
  if ((portable.previewFlags & PortableComponent::kPreviewShown) == 0 || portable.thrower != holder->handle) {
    portable.thrower = holder->handle;
    ShowTrajectory(portable);
    return;
  }
  ComputeTrajectory(portable);
}

}  // namespace zyn
