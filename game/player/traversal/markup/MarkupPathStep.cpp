// The player's step along the path of her current markup: carried with a moving markup's
// owner, sliding along by the carried displacement, or jumping to a requested segment.
#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/world/markup/MarkupServices.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/Player.h"
#include "game/player/PlayerOperations.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/traversal/markup/MarkupOwnerMotion.h"
#include "game/player/traversal/search/SearchMath.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace path_step {

constexpr int32_t kModeSlide = 0;
constexpr int32_t kModeCarry = 1;
constexpr int32_t kModeJump = 2;
constexpr float kLastFraction = 0.999999f;
// A step that moves the point no further than this and the parameter no more than the
// second changes nothing.
constexpr float kUnmovedDistance = 0.1f;
constexpr float kUnmovedParameter = 0.01f;

using search_math::AddScaled;
using search_math::Scale;
using search_math::Sub;
using search_math::UnitOrZero;

// The largest frame time the carrier motion of an owner's body scales by.
constexpr float kLongestCarrierStep = 2.0f;

// How far the owner of the markup carries her this step: its body's velocity over the
// frame, else its markup bone's move since the last frame; zero without an owner.
Vector3 CarrierMotion(const Markup& markup) {
  if (markup.owner == nullptr) return {};
  MarkupServices& services = MarkupServicesSlot().Get();
  Vector3 velocity;
  if (services.OwnerBodyVelocity(*markup.owner, velocity))
    return Scale(velocity, std::fmin(kLongestCarrierStep, services.FrameTimeScale()));
  const int16_t bone = markup.data != nullptr ? markup.data->boneIndex : 0;
  Matrix now, before;
  if (!services.OwnerFrame(*markup.owner, bone, now) || !services.OwnerPreviousFrame(*markup.owner, bone, before))
    return {};
  return Sub(now.GetTranslation(), before.GetTranslation());
}

// Moves her by the vector under motion source 1.
void MoveOnPath(Player& player, const Vector3& by) {
  player.AddSourceVector(by, kSourceForces);
  player.MoveBy(by, kSourceForces);
}

}  // namespace path_step

Vector3 Player::CompensateMarkupMotion(const Markup* markup) {
  namespace ps = path_step;
  // Her own move since the last frame, less what carried her; without a moving owner that
  // move is the displacement (the reference position itself is a point, no displacement).
  const Vector3 base = instance->previousPosition;
  const Vector3 relative = ps::Sub(ps::Sub(instance->position, base), storedCarrierMotion);
  Vector3 out = relative;
  Matrix motion;
  if (markup == nullptr || !GetMarkupOwnerMotion(*markup, &motion)) return out;
  Vector3 position = instance->position;
  position.w = 1.0f;
  ps::MoveOnPath(*this, ps::Sub(TransformPoint(position, motion), instance->position));
  ps::MoveOnPath(*this, ps::Scale(storedCarrierMotion, -1.0f));
  Euler turn;
  MatrixToEuler(&turn, motion, kEulerOrderDefault);
  RotateBy(Euler{0.0f, 0.0f, turn.z, kEulerOrderDefault}, kSourceMarkupOwner);
  out = TransformVector(relative, motion);
  out.w = 0.0f;
  markupAttachment.direction = TransformVector(markupAttachment.direction, motion);
  markupAttachment.direction.w = 0.0f;
  Vector3 point = markupAttachment.point;
  point.w = 1.0f;
  markupAttachment.point = TransformPoint(point, motion);
  markupAttachment.point.w = 0.0f;
  return out;
}

bool Player::StepAlongPath(int32_t mode, MarkupLink* request) {
  namespace ps = path_step;
  Markup* current = GetCurrentMarkup();
  if (current == nullptr) return false;
  const float parameter = markupAttachment.parameter;
  int32_t i = static_cast<int32_t>(std::floor(parameter));
  if (parameter < 0.0f || i > current->segmentCount) i = -1;
  Vector3 a = {}, b = {};
  current->GetSegment(i, &a, &b);
  float length = ps::Sub(b, a).Length();
  float f = parameter - static_cast<float>(i);
  const Vector3 carried = CompensateMarkupMotion(current);
  if (mode == ps::kModeJump) {
    if (request != nullptr && request->markup != nullptr) {
      const int32_t wanted = static_cast<int32_t>(request->position);
      if (wanted != i || request->markup != current) {
        if (request->markup != current) SetCurrentMarkup(request->markup);
        current = request->markup;
        request->markup = nullptr;
        i = wanted;
        current->GetSegment(i, &a, &b);
        length = ps::Sub(b, a).Length();
        markupAttachment.direction = ps::UnitOrZero(ps::Sub(b, a));
      }
    }
    // Her place on the segment, both ends taken at her height.
    const float z = instance->position.z;
    Vector3 closest;
    f = ClampMarkupParameter(&closest, {a.x, a.y, z, 0.0f}, {b.x, b.y, z, 0.0f}, instance->position);
    SetMarkupParameter(static_cast<float>(i) + f);
    markupAttachment.point = ps::AddScaled(a, markupAttachment.direction, f * length);
    return true;
  }
  // Sliding divides by the segment's length: a segment whose two ends coincide keeps her
  // parameter and point.
  if (mode != ps::kModeSlide || length <= kNearZeroLane) return true;
  const float s = Dot3(carried, markupAttachment.direction);
  bool forwards = s >= 0.0f;
  if (forcedPathDirection == kPathForwards) forwards = true;
  if (forcedPathDirection == kPathBackwards) forwards = false;
  const float room = (forwards ? ps::kLastFraction - f : -f) * length;
  if (std::fabs(room) < std::fabs(s)) {
    const float remaining = std::fabs(s) - std::fabs(room);
    int32_t next;
    if (request != nullptr && request->markup != nullptr && request->markup != current) {
      SetCurrentMarkup(request->markup);
      current = request->markup;
      request->markup = nullptr;
      next = static_cast<int32_t>(request->position);
    } else {
      next = GetNextMarkupSegment(*current, i, forwards ? 1.0f : -1.0f);
    }
    f = forwards ? ps::kLastFraction : 0.0f;
    Vector3 nextA, nextB;
    if (next >= 0 && current->GetSegment(next, &nextA, &nextB)) {
      a = nextA;
      markupAttachment.direction = ps::UnitOrZero(ps::Sub(nextB, nextA));
      length = ps::Sub(nextB, nextA).Length();
      i = next;
      if (remaining <= length && length > kNearZeroLane) {
        const float along = remaining / length;
        f = forwards ? along : 1.0f - along;
      }
    }
  } else {
    f += s / length;
  }
  const Vector3 point = ps::AddScaled(a, markupAttachment.direction, f * length);
  const float moved = static_cast<float>(i) + f;
  if (ps::Sub(point, markupAttachment.point).Length() <= ps::kUnmovedDistance &&
      std::fabs(moved - parameter) <= ps::kUnmovedParameter)
    return true;
  markupAttachment.point = point;
  SetMarkupParameter(moved);
  return true;
}

void Player::FollowMarkupPath(bool place, bool slide, bool step, MarkupLink* request) {
  namespace ps = path_step;
  Markup* current = GetCurrentMarkup();
  if (current == nullptr) {
    if (HierarchyParentOf(instance) == nullptr && GetLinkedInstance() == nullptr) storedCarrierMotion = {};
    return;
  }
  const Vector3 start = instance->position;
  const int32_t mode = place ? ps::kModeSlide : (slide ? ps::kModeCarry : (step ? ps::kModeJump : ps::kModeCarry));
  const Vector3 carrier = ps::CarrierMotion(*current);
  if (step) {
    StepAlongPath(mode, request);
    const Vector3& d = markupAttachment.direction;
    pathSide = {d.y, -d.x, 0.0f, 0.0f};
  }
  if (place) {
    const float heading = instance->rotation.z;
    const float c = Cos(heading), s = Sin(heading);
    const Vector3 turned = {pathOffset.x * c - pathOffset.y * s, pathOffset.x * s + pathOffset.y * c, pathOffset.z, 0.0f};
    const Vector3 target = ps::AddScaled(ps::Sub(markupAttachment.point, turned), ps::Sub(carrier, storedCarrierMotion), 1.0f);
    ps::MoveOnPath(*this, ps::Sub(target, instance->position));
  }
  storedCarrierMotion = carrier;
  // Her segment matrices and her attached children follow a move.
  MoveAttachedHierarchy(start);
}

}  // namespace zyn
