// What a mover draws of itself while the movers' drawing switches are on, in its debug
// colour: its next corners, its speeds and look-ahead, the headings its velocity obstacles
// block and its arrival arc or orbit. Nothing here changes the mover.
#include <cmath>
#include <cstdio>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/runtime/debug/DebugSettings.h"
#include "bfx/runtime/debug/Renderer.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "platform/processor/PortableMath.h"

namespace bfx {
namespace {

/// Velocities are drawn as the way covered in this many seconds.
constexpr float kVelocitySeconds = 1.0f;
/// Accelerations are drawn as the velocity gained in this many seconds.
constexpr float kAccelerationSeconds = 0.25f;
/// Crosses marking points, and heading quills, are this many units long.
constexpr float kMarkUnits = 0.1f;
constexpr float kQuillUnits = 0.5f;
/// An orbit's circle is drawn with this many chords.
constexpr int32_t kCircleChords = 24;
constexpr float kFullCircle = 6.28318530717959f;
/// A free heading green, a blocked one red.
constexpr Colour kFreeHeading{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Colour kBlockedHeading{1.0f, 0.0f, 0.0f, 1.0f};
/// The text context of the movers' speed labels.
constexpr uint32_t kMoverTextContext = 0;
/// The velocity-obstacle check samples this many headings; free (1) ones are drawn first.
constexpr int32_t kMostHeadings = 72;
constexpr uint8_t kHeadingKinds[] = {1, 0};

/// Collects lines in the space frame and hands them over in world axes.
class LineBatch {
 public:
  explicit LineBatch(const Space& space) : space_(space) {}
  void Add(const Vec3& a, const Vec3& b) {
    if (count_ == kCapacity) return;
    lines_[count_][0] = space_.LocalToWorld(a);
    lines_[count_][1] = space_.LocalToWorld(b);
    ++count_;
  }
  void Cross(const Vec3& at, float half) {
    Add(at - Vec3{half, 0.0f, 0.0f}, at + Vec3{half, 0.0f, 0.0f});
    Add(at - Vec3{0.0f, half, 0.0f}, at + Vec3{0.0f, half, 0.0f});
    Add(at - Vec3{0.0f, 0.0f, half}, at + Vec3{0.0f, 0.0f, half});
  }
  void Circle(const Vec3& centre, const Vec3& normal, float radius) {
    const Vec3 seed = std::fabs(normal.x) < 0.9f ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 1.0f, 0.0f};
    const Vec3 u = Vec3Normalize(bfx::Cross(normal, seed));
    const Vec3 v = bfx::Cross(normal, u);
    Vec3 last = centre + u * radius;
    for (int32_t i = 1; i <= kCircleChords; ++i) {
      const float angle = kFullCircle * static_cast<float>(i) / static_cast<float>(kCircleChords);
      const Vec3 next = centre + (u * zyn::Cos(angle) + v * zyn::Sin(angle)) * radius;
      Add(last, next);
      last = next;
    }
  }
  void Flush(Renderer& renderer, const Colour& colour) {
    if (count_ > 0) renderer.DrawLines(lines_, count_, colour);
    count_ = 0;
  }

 private:
  // Room for every sampled heading of the velocity-obstacle check at once.
  static constexpr int32_t kCapacity = 96;
  const Space& space_;
  Vec3 lines_[kCapacity][2];
  int32_t count_ = 0;
};

/// `heading` turned by `angle` about the unit `axis`.
Vec3 Turned(const Vec3& heading, const Vec3& axis, float angle) {
  const float c = zyn::Cos(angle);
  const float s = zyn::Sin(angle);
  return heading * c + bfx::Cross(axis, heading) * s + axis * (Dot(axis, heading) * (1.0f - c));
}

}  // namespace

bool IsMoverDrawingOn() {
  return g_drawNextNCorners || g_drawWalkerSpeeds || g_drawFollowerData || g_drawWalkerOrbit || g_goalApproach;
}

void MoverImpl::DrawDebug(Renderer& renderer) {
  if (current_ == nullptr || lost_) return;
  const Colour colour{debugColour_.r, debugColour_.g, debugColour_.b, debugColour_.a};
  const float unit = GetWorldScale();
  const Vec3 at = state_.surfer.GetPosition();
  const Vec3 up = state_.surfer.GetNormal();
  LineBatch lines(*space_);
  if (g_drawNextNCorners) {
    MoverCorner corners[2];
    const int32_t n = GetWaypoints(2, corners);
    Vec3 from = at;
    for (int32_t i = 0; i < n; ++i) {
      const Vec3 corner = space_->WorldToLocal(corners[i].position);
      lines.Add(from, corner);
      lines.Cross(corner, kMarkUnits * unit);
      from = corner;
    }
  }
  const WalkerImpl* walker = kind_ == kMotionWalker ? walker_ : nullptr;
  if (g_drawWalkerSpeeds) {
    const Vec3 velocity = current_->GetVelocity();
    lines.Add(at, at + velocity * kVelocitySeconds);
    if (walker != nullptr) {
      const StepScratch& scratch = walker->GetStepScratch();
      lines.Add(at, at + walker->GetSteeringAcceleration() * kAccelerationSeconds);
      if (scratch.probeDistance > 0.0f) lines.Cross(scratch.probeHit, kMarkUnits * unit);
    }
    char label[32];
    std::snprintf(label, sizeof label, "%.2f", static_cast<double>(Vec3Length(velocity) / unit));
    renderer.DrawText3D(kMoverTextContext, space_->LocalToWorld(at), label);
  }
  if (walker != nullptr && (g_drawWalkerOrbit || g_goalApproach)) {
    const StepScratch& scratch = walker->GetStepScratch();
    const OrbitRecord& orbit = walker->GetOrbit();
    if (orbit.radius > 0.0f) lines.Circle(orbit.centre, up, orbit.radius);
    for (const Vec3& tangent : scratch.tangents) lines.Cross(tangent, kMarkUnits * unit);
    lines.Add(at, at + scratch.orbitCentripetal * kAccelerationSeconds);
    lines.Add(at, at + scratch.orbitCorrection * kAccelerationSeconds);
  }
  lines.Flush(renderer, colour);
  if (g_drawFollowerData && walker != nullptr) {
    // The sampled headings about the facing, free ones apart from blocked ones.
    float angles[kMostHeadings];
    uint8_t free[kMostHeadings];
    const int32_t n = walker->GetSampledHeadings(kMostHeadings, angles, free);
    const Vec3 forward = state_.facing.GetHeadingVector();
    for (const uint8_t wanted : kHeadingKinds) {
      for (int32_t i = 0; i < n; ++i) {
        if (free[i] == wanted) lines.Add(at, at + Turned(forward, up, angles[i]) * (kQuillUnits * unit));
      }
      lines.Flush(renderer, wanted != 0 ? kFreeHeading : kBlockedHeading);
    }
  }
}

}  // namespace bfx
