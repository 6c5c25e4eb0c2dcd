#pragma once
// The routines a game section installs on its instance when it is made: its state handler
// (object transitions 29 and 30, the game flag's held bit, then the base section's messages),
// its per-frame step and its query routine (its world matrix by its model segment, its entry
// reference, then the base section's answers).
//
//   object->handlers.update = &zyn::UberSectionProcess;   // done by the section's constructor
//   object->handlers.query = &zyn::UberSectionQuery;
//   zyn::SetStateHandler(instance, &zyn::UberSectionStateHandler, 0);

#include <cstdint>

#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

class Instance;

/// Messages the section state handler acts on.
enum UberSectionMessage : uint32_t {
  kSectionHookMessage = 0x0DFE6610u,        ///< the second hook operation (empty here)
  kSectionHookMessageAlso = 0x6DC29FBDu,    ///< the same
  kSectionTransition30Message = 0x390A7AF6u,  ///< sends object transition 30
  kSectionTransition29Message = 0x77E070A8u,  ///< sends object transition 29
  kSectionHeldFlagOnMessage = 0x7B69B3ABu,    ///< sets the game flag word's held bit
  kSectionHeldFlagOffMessage = 0xC1EA03C0u,   ///< clears it
};
/// The bit of the section instance's game flag word the two flag messages switch.
inline constexpr uint32_t kSectionHeldGameFlag = 0x10;

/// Queries the section answers itself.
inline constexpr uint32_t kSectionQueryWorldMatrix = 11;
inline constexpr uint32_t kSectionQueryEntry = 86;

/// The section messages above, then the base section's; its answer is the base's, so the
/// default object-state handler still gets every message.
uintptr_t UberSectionStateHandler(Instance* instance, const StateMessage& message);
/// The base section's per-frame step, when the instance has a section.
void UberSectionProcess(Instance* instance, void* frameTiming);
/// 11: the world matrix (its model segment's when it has one that resolves, else the
/// instance's own) on the query scratch buffer; 86: the entry reference, else a portable's
/// answer, else 0; any other: the base section's query routine. Without a section: the
/// answers every family-driven object shares.
uintptr_t UberSectionQuery(Instance* instance, uint32_t queryId);

}  // namespace zyn
