#pragma once
// The session-manager value of a game object: the object it belongs to, the session
// parameters its searches and sessions start from, and its subscription to the session's
// events, which reach the object's session-event method as (event code, player slot). A
// value of no object (or before it is attached) has no parameters and hears nothing.
//
//   zyn::InstallNativeDescriptor("NtNetSessionManager", &zyn::NewHeapDescriptor<SessionManagerNativeType>);
//
// Game thread only.

#include <cstdint>

#include "engine/script/natives/TableNativeType.h"

namespace zyn {
class NetSessionParams;
class ScriptObject;
}  // namespace zyn

class SessionEventForwarder;

/// The value's fields, in order.
struct SessionManagerValue {
  /// What a fresh value subscribes with: every session event.
  static constexpr uint32_t kEveryEventMask = 0x2000000u;
  uint32_t forwarder = 0;  ///< Ptr32 of the owned event forwarder, 0: none
  uint32_t mask = kEveryEventMask;
  uint32_t owner = 0;   ///< Ptr32 of the owning script object, 0: none
  uint32_t params = 0;  ///< Ptr32 of the owned session parameters, 0: none
};
static_assert(sizeof(SessionManagerValue) == 16, "a session-manager value");

SessionManagerValue ReadSessionManagerValue(const void* value);
/// The value's session parameters, or null (not attached).
zyn::NetSessionParams* SessionParamsOf(const void* value);
/// The player slot scripts are told for an event's data: the slot of the session's
/// player-info at that address, -1 for any other.
int32_t SessionEventSlot(const void* data);
/// What the owner's session-event method is called with for (event, data); false when the
/// event is not passed on (code 0, or a player event without its player).
bool SessionEventArguments(uint32_t event, const void* data, int32_t* code, int32_t* slot);

class SessionManagerNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// No forwarder, every event in the mask, no owner, no parameters.
  void Construct(uint8_t* value, const void* initialValue) override;
  /// Unsubscribes and frees the forwarder, and frees the parameters.
  void Destroy(uint8_t* value) override;
  /// A game object's value records it, subscribes to the session's events and takes default
  /// public parameters.
  void Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord* method) override;
};
