/*
 * Thins one normal cluster down to a few points that keep its outline and its deepest penetration.
 * Marks are set per member first and the copying follows in member order, so a point marked more
 * than once is written once.
 */
#include "engine/physics/contacts/StaticContactChoice.h"

#include "engine/collision/geometry/PairTests.h"
#include "engine/core/math/Vector.h"

namespace zyn {
namespace {

/// Members (positions in the cluster) of the lowest and highest projection on an axis.
void MarkExtremes(bool* chosen, const ContactPoint* contacts, const ContactCluster& cluster, const Vector3& axis) {
  uint32_t low = 0;
  uint32_t high = 0;
  float lowest = Dot3(contacts[cluster.members[0]].position, axis);
  float highest = lowest;
  for (uint32_t m = 1; m < cluster.count; ++m) {
    const float d = Dot3(contacts[cluster.members[m]].position, axis);
    // Strict comparisons leave a tie with the earlier member.
    if (d < lowest) {
      lowest = d;
      low = m;
    }
    if (d > highest) {
      highest = d;
      high = m;
    }
  }
  chosen[low] = chosen[high] = true;
}

void MarkDeepest(bool* chosen, const ContactPoint* contacts, const ContactCluster& cluster) {
  uint32_t deepest = 0;
  for (uint32_t m = 1; m < cluster.count; ++m) {
    if (contacts[cluster.members[m]].separation < contacts[cluster.members[deepest]].separation) deepest = m;
  }
  chosen[deepest] = true;
}

}  // namespace

uint32_t ChooseClusterContacts(ContactPoint* out, const ContactPoint* contacts, const ContactCluster& cluster) {
  bool chosen[kMaxClusteredContacts] = {};
  const uint32_t members = cluster.count < kMaxClusteredContacts ? cluster.count : kMaxClusteredContacts;
  if (members == 0) return 0;
  // Five members all pass. Of ten, at most five do, and only four if the deepest is also one of
  // the extremes.
  if (members < kClusterTakenWhole) {
    for (uint32_t m = 0; m < members; ++m) chosen[m] = true;
  } else {
    Vector3 bitangent;
    const Vector3 tangent = ContactTangentBasis(cluster.normal, &bitangent);
    MarkExtremes(chosen, contacts, cluster, tangent);
    MarkExtremes(chosen, contacts, cluster, bitangent);
    MarkDeepest(chosen, contacts, cluster);
  }
  uint32_t count = 0;
  for (uint32_t m = 0; m < members; ++m) {
    if (chosen[m]) out[count++] = contacts[cluster.members[m]];
  }
  // Divides by the number chosen, not the cluster size, so equal bounds of 10 on four chosen
  // points become 2.5 each and still sum to 10.
  for (uint32_t i = 0; i < count; ++i) out[i].frictionBound /= static_cast<float>(count);
  return count;
}

}  // namespace zyn
