/*
 * Sorts a link into climbing, dropping or level by the pitch between its two ends and picks the
 * matching settings entry. The chosen entry points into the caller's settings, so the settings
 * must outlive the choice.
 */
#include "engine/navigation/LinkTraversal.h"

#include <cmath>

#include "engine/core/math/Scalar.h"

namespace zyn {
namespace {

/// Points nearer than this on every axis are one point (2^-14).
constexpr float kSamePointTolerance = 1.0f / 16384.0f;

}  // namespace

bool SelectLinkTraversal(const LinkTraversalSettings* settings, LinkTraversalChoice* out, const Vector3& from,
                         const Vector3& to) {
  *out = {};
  // The choice is cleared before this test, so a false return never leaves old values in it.
  if (settings == nullptr) return false;
  const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  if (std::fabs(dx) <= kSamePointTolerance && std::fabs(dy) <= kSamePointTolerance &&
      std::fabs(dz) <= kSamePointTolerance)
    return false;
  // Disabled settings still return true, but with the cleared choice; coinciding points have
  // already returned false.
  if (settings->enabled == 0) return true;
  const float horizontal = std::sqrt(dx * dx + dy * dy);
  // atan(dz / horizontal), and +-90 degrees by the sign of dz for a vertical pair.
  const float pitch = std::atan2(dz, horizontal) / kRadiansPerDegree;
  // Both limits are inclusive, and climbing is tested first. With limits of 30 and -30, a run of 3
  // and a rise of 3 give 45 degrees and climb.
  if (pitch >= settings->climbDegrees) {
    out->kind = LinkTraversalChoice::kClimbing;
    out->entry = &settings->entries[LinkTraversalSettings::kClimbingEntry];
  } else if (pitch <= settings->dropDegrees) {
    out->kind = LinkTraversalChoice::kDropping;
    out->entry = &settings->entries[LinkTraversalSettings::kDroppingEntry];
  } else {
    out->kind = LinkTraversalChoice::kLevel;
    out->entry = &settings->entries[LinkTraversalSettings::kLevelEntry];
  }
  out->horizontal = horizontal;
  out->rise = dz;
  return true;
}

ServiceSlot<LinkTraversal>& LinkTraversalSlot() {
  static LeastLinkTraversal least;
  static ServiceSlot<LinkTraversal> slot(least);
  return slot;
}

}  // namespace zyn
