#pragma once
// The birth and teardown of a portable object (family 50): its portable state with its record
// and message handler, its body brought to the object data's mass, and its navigation obstacle.
//
//   zyn::RegisterPortableInit();   // both init slots of family 50: Family50Init

#include <cstddef>
#include <cstdint>

namespace zyn {

class Instance;

/// Offsets of the object data fields the birth reads.
struct PortableBirthRecord {
  static constexpr size_t kMass = 24;      ///< float; above 0 the body takes this mass
  static constexpr size_t kObstacle = 37;  ///< byte; non-zero: the object is a navigation obstacle
};

/// True when the object data marks the portable a navigation obstacle (while it is not carried).
bool IsPortableObstacle(const Instance& instance);
/// Both init slots. Birth: the portable state (its record read) under PortableMessageHandler,
/// the body's mass (inertia scaled with it) and the navigation obstacle. Teardown: the
/// obstacle released; the state goes with the user data.
void Family50Init(Instance* instance, void* frameTiming);
/// Binds Family50Init to both init slots of family 50 (its other routines stay).
void RegisterPortableInit();

}  // namespace zyn
