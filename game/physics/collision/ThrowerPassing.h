#pragma once
// A thrown portable object passes through the one who threw it while its collision window
// runs (its portable component's window flag), and meets everything else as usual: the pair
// filters between objects and characters ask this before their own rules.
//
//   if (zyn::PassesItsThrower(ownerA, ownerB)) return false;  // in a pair filter

namespace zyn {

class Instance;

/// True when one of the two is a thrown object in its collision window and the other is the
/// holder it left (either order); false for a missing instance.
bool PassesItsThrower(const Instance* a, const Instance* b);

}  // namespace zyn
