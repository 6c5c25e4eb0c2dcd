#pragma once
// Objects of the uber families (2, the composite; 3, a section) are born and removed by
// routines of their own: the general births hand such objects over, and the general removal
// hands their instances over. The routines in force by default are the uber births and
// removal (UberBirth.h); tests put fakes in their place.
//
//   if (zyn::IsUberFamily(family)) return zyn::UberObjectsSlot().Get().BirthFromIntro(...);
//   zyn::ScopedService<zyn::UberObjects> use(zyn::UberObjectsSlot(), fake);

#include <cstdint>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"

namespace zyn {

class Instance;
struct IntroRecord;
struct NetBirthRecord;
struct ObjectData;

/// The composite family and the section family.
inline constexpr uint32_t kUberCompositeFamily = 2;
inline constexpr uint32_t kUberSectionFamily = 3;

/// True for the two uber families.
constexpr bool IsUberFamily(uint32_t family) {
  return family == kUberCompositeFamily || family == kUberSectionFamily;
}

class UberObjects {
 public:
  virtual ~UberObjects() = default;
  /// Births the placement's instance, at `position` and `rotation` when given (a re-birth at
  /// its saved place), else where the placement puts it; null when refused (the record's born
  /// mark is theirs).
  virtual Instance* BirthFromIntro(IntroRecord& record, uint16_t unitId, void* scriptArgument, bool force,
                                   const NetBirthRecord* net, const Vector3* position, const Euler* rotation) = 0;
  /// Births an instance of a loaded object (the parent's place and placement with a parent).
  virtual Instance* BirthObject(Instance* parent, const ObjectData* objectData, uint16_t unitId,
                                const Vector3* position, const Euler* rotation, const void* birthParams,
                                bool startScripts, const NetBirthRecord* net) = 0;
  /// Removes an uber instance now; false when it left removal to the general path.
  virtual bool Remove(Instance& instance, RemovalKind kind, bool forget) = 0;
};

/// The routines in force.
ServiceSlot<UberObjects>& UberObjectsSlot();

}  // namespace zyn
