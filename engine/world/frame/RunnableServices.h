#pragma once
// What applying a runnable to a unit asks of the rest of the game: the persistent-variable
// store the runnable's values are written to, and the chapter replay's object substitution
// (the menus' chapter-replay flag and the player profile's substitute for an object). The
// least services have no store (values are not kept) and no chapter replay.
//
//   zyn::RunnableServicesSlot().Install(gameRunnableServices);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// Owner kinds of a persistent variable: the name alone, or the name with an owner word.
inline constexpr uint32_t kVariableOwnerNameOnly = 4;
inline constexpr uint32_t kVariableOwnerWord = 5;

class RunnableServices {
 public:
  virtual ~RunnableServices() = default;
  /// Writes the persistent variable of the name symbol, owner kind and owner word.
  virtual void SetBool(uint16_t name, uint32_t ownerKind, uint32_t ownerWord, bool value) = 0;
  virtual void SetInt(uint16_t name, uint32_t ownerKind, uint32_t ownerWord, int32_t value) = 0;
  virtual void SetFloat(uint16_t name, uint32_t ownerKind, uint32_t ownerWord, float value) = 0;
  /// True when a chapter is replayed and a player profile exists: object ids are substituted.
  virtual bool SubstitutesObjects() = 0;
  /// The profile's substitute for the object id.
  virtual uint16_t SubstituteObject(uint16_t objectId) = 0;
};

ServiceSlot<RunnableServices>& RunnableServicesSlot();

}  // namespace zyn
