#pragma once
// Placed light descriptors of a unit file become light records of the world light manager
// when the unit's scene is registered: the descriptor's own values where it sets them, else
// its light type's.
//
//   int32_t slot = zyn::AddLightFromDescriptor(descriptor, unit);   // descriptor +72 keeps it

#include <cstdint>

namespace zyn {

struct LightDescriptor;
struct LightRecord;
struct StreamUnit;

/// Fills a record from a descriptor and its (checked) light type data. The saved intensity,
/// range scale and colour are the built ones, so a restore keeps the authored light.
void BuildLightFromDescriptor(LightRecord& out, const LightDescriptor& descriptor);
/// Builds the record and adds a copy to the manager; the descriptor keeps the slot and the
/// scene light. The slot, or -1 without a manager.
int32_t AddLightFromDescriptor(LightDescriptor& descriptor, StreamUnit& unit);

}  // namespace zyn
