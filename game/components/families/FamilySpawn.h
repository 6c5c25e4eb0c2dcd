#pragma once
// Births a thrown or placed object of family 21 or 48 for an owner (the gadget code's throws
// and placements): still at birth, and alone of its kind for that owner when its record says
// it exists once per owner.
//
//   zyn::Instance* mine = zyn::SpawnFamilyObject(owner, word, objectId, placement);

#include <cstdint>

namespace zyn {

class Instance;
struct Matrix;

/// The new instance; null when the object is not resident, not of family 21 or 48, or its
/// birth failed.
Instance* SpawnFamilyObject(Instance* owner, uint32_t placementWord, uint32_t objectId, const Matrix& placement);

}  // namespace zyn
