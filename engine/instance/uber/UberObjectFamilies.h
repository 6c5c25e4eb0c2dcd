#pragma once
// The uber families' handler sets and what else the uber objects install at start-up: the
// composite (family 2) makes its UberObjectComposite at birth and deletes it at removal,
// answers that it is a composite, and handles its messages through its state handler; the
// sections' messages go through theirs; damage a composite forwards reaches its sections.
//
//   zyn::RegisterUberObjectFamilies();   // instance system set-up, before the game's families

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

class Instance;
class UberObjectComposite;

/// Makes the composite record a composite instance gets at birth (owned by the instance's user
/// data), its sections not built yet. The engine's makes the base composite; a game installs
/// its variant, whose sections are its own.
class UberCompositeMaker {
 public:
  virtual ~UberCompositeMaker() = default;
  virtual UberObjectComposite* Make(Instance& instance) = 0;
};

/// The maker in force.
ServiceSlot<UberCompositeMaker>& UberCompositeMakerSlot();

/// Queries of composites and sections: a composite answers 1 to kQueryIsUberComposite, its
/// joint count, the physics joint of the list index its data word names, and to
/// kQuerySaveScratch its saved state in a scratch block (its header, then the bytes); a section
/// answers kQueryIsUberSection with 1 and kQuerySectionNoValue with -1.
inline constexpr uint32_t kQueryIsUberComposite = 378;
inline constexpr uint32_t kQueryIsUberSection = 379;
inline constexpr uint32_t kQueryJointCount = 320;
inline constexpr uint32_t kQueryJointAt = 261;
inline constexpr uint32_t kQueryJointAtAlso = 262;
inline constexpr uint32_t kQuerySectionNoValue = 161;
/// Section: the offset from its position to its model's last point primitive (a vector on
/// the query scratch buffer, zero when none).
inline constexpr uint32_t kQuerySectionPointOffset = 229;
/// Section: the world position of a marker of its model into a MarkerQueryRecord (1, or 0
/// when none).
inline constexpr uint32_t kQuerySectionMarkerPosition = 231;
/// Section: 1 when a marker of any of the object's models has the flag bit the data byte
/// names (low 5 bits).
inline constexpr uint32_t kQueryObjectMarkerFlag = 232;

/// The data record of kQuerySectionMarkerPosition.
struct MarkerQueryRecord {
  Vector3 position;
  uint32_t markerId;
};

/// The composite's and the section's query handlers.
uintptr_t CompositeQuery(Instance* instance, uint32_t queryId);
uintptr_t SectionQuery(Instance* instance, uint32_t queryId);

/// Registers families 0, 2, 3 and 4, adds the four engine bank names to the named objects,
/// and installs the composite's damage forwarding.
void RegisterUberObjectFamilies();

/// The family-2 callback of birth and removal (the removal sets the being-removed state flag
/// first): birth makes the composite, removal deletes the instance's uber record.
void RunUberFamilyCallback(Instance* instance, void* frameTiming);

/// The uber families' message handler: the instance's state handler first; what it leaves
/// goes to the default dispatcher.
void UberMessageHandler(Instance* instance, uint32_t messageId, const void* data);

/// The state handlers the composite and the sections install.
/// The state handlers the composite and the sections install: kMessageConsumed when the
/// message ends there.
inline constexpr uintptr_t kMessageConsumed = 1;
uintptr_t CompositeStateHandler(Instance* instance, const StateMessage& message);
uintptr_t SectionStateHandler(Instance* instance, const StateMessage& message);

}  // namespace zyn
