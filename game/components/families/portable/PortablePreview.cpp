/*
 * Builds and draws the predicted arc of a throw. ShowTrajectory and the held-aim update run
 * ComputeTrajectory, which stores the start, velocity, gravity and segment count in the component.
 * DrawTrajectory later steps through those stored values and changes none of them. The scroll
 * phase is the one piece of state shared between portables, and each preview that is drawn moves
 * it on.
 */
#include "game/components/families/portable/PortablePreview.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "game/components/neighbours/DrawingNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/physics/families/thrown/ThrowPathTest.h"

namespace zyn {

namespace portable_preview {

constexpr float kPreviewFramesPerSecond = 30.0f;
constexpr float kPreviewTurn = 6.2831855f;
constexpr float kPreviewPercent = 100.0f;

float WrapOnce(float phase) {
  if (phase >= 1.0f) return phase - 1.0f;
  if (phase < 0.0f) return phase + 1.0f;
  return phase;
}

uint32_t Channel(uint32_t argb, uint32_t shift) { return (argb >> shift) & 0xFFu; }

// A thrower with rotation 0 faces along -y, so that vector turned by the heading is the facing. In
// camera mode the same vector is handed to CameraAim as its starting value.
Vector3 ThrowDirection(Instance& thrower, const PortableThrowData& data) {
  Vector3 direction = {0.0f, -1.0f, 0.0f, 0.0f};
  if (data.directionMode != PortableThrowData::kCameraAim) {
    return RotateVectorAboutZ(direction, thrower.rotation.z);
  }
  GetDrawingNeighbour().CameraAim(thrower, direction);
  return direction;
}

}  // namespace portable_preview

using namespace portable_preview;

float& PreviewScrollPhase() {
  static float phase = 0.0f;
  return phase;
}

uint32_t PreviewColour(uint32_t startArgb, uint32_t endArgb, float phase) {
  uint32_t packed = 0;
  for (const uint32_t shift : {0u, 8u, 16u, 24u}) {
    const float a = static_cast<float>(Channel(startArgb, shift)) / 255.0f;
    const float b = static_cast<float>(Channel(endArgb, shift)) / 255.0f;
    // The cast truncates: a channel going from 0 to 255 at phase 0.5 gives 127.5 and is packed as
    // 127.
    const float value = (a + (b - a) * phase) * 255.0f;
    packed |= static_cast<uint32_t>(value) << shift;
  }
  return packed;
}

void ShowTrajectory(PortableComponent& portable) {
  portable.previewFlags |= PortableComponent::kPreviewShown;
  portable.previewWord = 0;
  ComputeTrajectory(portable);
}

void ComputeTrajectory(PortableComponent& portable) {
  // Without throw data the last computed path and segment count stay as they were.
  if (!portable.hasData || (portable.data.flags & PortableData::kHasThrowData) == 0) return;
  const PortableThrowData& data = portable.data.throwData;
  const float speed = (data.maximumSpeed - data.minimumSpeed) + data.minimumSpeed;
  Instance* thrower = GetInstance(portable.thrower);
  // With no thrower only the velocity is replaced; the start point keeps its previous value.
  if (thrower == nullptr) {
    portable.trajectoryVelocity = {0.0f, -speed, 0.0f, 0.0f};
  } else {
    const Vector3 d = ThrowDirection(*thrower, data);
    const Vector3 offset = {data.offset[0], data.offset[1], data.offset[2], 0.0f};
    portable.trajectoryStart = thrower->position;
    // The offset is given in the thrower's frame, so it is turned to the heading of the throw,
    // which in camera mode can differ from the body's.
    portable.trajectoryStart += RotateVectorAboutZ(offset, HeadingOf(d));
    const float up = static_cast<float>(data.upwardPercent) / kPreviewPercent;
    Vector3 velocity = d;
    // Blends the direction with straight up, without normalizing. A level throw with 25 percent
    // upward at speed 20 gets 15 along the ground and 5 up.
    velocity.MulAssign(1.0f - up);
    velocity.z += up;
    velocity.MulAssign(speed);
    portable.trajectoryVelocity = velocity;
  }
  portable.trajectoryGravity = {0.0f, 0.0f, kPreviewGravity, 0.0f};
  portable.segmentCount = data.segmentCount;
  const ThrowPathResult path = ThrowPathTest(portable.trajectoryStart, portable.trajectoryVelocity, kPreviewGravity,
                                             portable.data.drag, portable.segmentCount, portable.owner);
  // A path that lands early is cut to whole steps, rounded up so that the landing step is still
  // drawn: 7.2 steps become 8.
  if (path.landed) portable.segmentCount = static_cast<int32_t>(std::ceil(path.steps));
}

void DrawTrajectory(PortableComponent& portable) {
  if ((portable.previewFlags & PortableComponent::kPreviewShown) == 0 || !portable.hasData) return;
  Instance* thrower = GetInstance(portable.thrower);
  if (thrower != nullptr && !thrower->IsNetMaster()) return;
  const PortableThrowData& data = portable.data.throwData;
  float& scroll = PreviewScrollPhase();
  scroll = WrapOnce(scroll + GetShellNeighbour().FrameTime() / kPreviewFramesPerSecond * data.scrollSpeed);
  DrawingNeighbour& draw = GetDrawingNeighbour();
  // The heading is turned from radians into turns before the offset, itself in turns, is taken
  // off: a heading of pi counts as 0.5.
  const float markerAngle = draw.CameraHeading() / kPreviewTurn - data.angleOffset;
  const int32_t count = portable.segmentCount;
  if (count < 0) return;
  const float keep = std::fmin(std::fmax(1.0f - portable.data.drag, 0.0f), 1.0f);
  Vector3 position = portable.trajectoryStart;
  Vector3 velocity = portable.trajectoryVelocity;
  // The bound is inclusive, so a count of 4 draws five lines.
  for (int32_t s = 0; s <= count; ++s) {
    // A count of 0 still draws its one segment: its phase starts at 0.
    const float along = count > 0 ? static_cast<float>(s + 1) / static_cast<float>(count) : 0.0f;
    const float phase = WrapOnce(along + scroll);
    // Drag acts before gravity in each step, and the new velocity then moves the point; a drag of
    // 0.1 keeps 0.9 of the speed.
    velocity.MulAssign(keep);
    velocity += portable.trajectoryGravity;
    Vector3 next = position;
    next += velocity;
    draw.DrawLine(position, next, PreviewColour(data.startColour, data.endColour, phase), count > 1 && s == count,
                  markerAngle);
    position = next;
  }
}

}  // namespace zyn
