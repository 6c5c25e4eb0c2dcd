#pragma once
// The points of one normal cluster of a body's contacts with the static world that go to the
// solver: all of a small cluster, else the extremes along the two tangents and the deepest.
// Each chosen point's friction bound is shared out among the chosen.
//
//   zyn::ContactPoint chosen[zyn::kMostChosenContacts];
//   uint32_t n = zyn::ChooseClusterContacts(chosen, contacts, cluster);

#include <cstdint>

#include "engine/collision/geometry/ContactUtilities.h"
#include "engine/physics/contacts/ContactPoint.h"

namespace zyn {

/// A cluster smaller than this hands on every point.
inline constexpr uint32_t kClusterTakenWhole = 6;
/// Most points chosen from a larger cluster: two extremes per tangent and the deepest.
inline constexpr uint32_t kMostChosenContacts = 5;

/// Writes the chosen points of the cluster (members index `contacts`) in the order they were
/// produced; ties go to the earliest. Returns how many (at most kClusterTakenWhole - 1).
uint32_t ChooseClusterContacts(ContactPoint* out, const ContactPoint* contacts, const ContactCluster& cluster);

}  // namespace zyn
