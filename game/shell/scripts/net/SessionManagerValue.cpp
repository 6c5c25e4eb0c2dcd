/*
 * Ties a script's session-manager value to the two heap objects it owns, an event forwarder and a
 * set of session parameters. Attach creates both and subscribes the forwarder; from then on an
 * event runs through Call and SessionEventArguments to the owner's script method. Destroy undoes
 * this, and Attach runs it first on the value it is given. Pointers are stored as 32-bit words in
 * raw bytes, so the code copies the fields out, works on the copy and writes them back whole.
 */
#include "game/shell/scripts/net/SessionManagerValue.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/script/natives/events/GameEvents.h"
#include "engine/script/natives/game/NsGameBase.h"
#include "engine/script/values/ScriptObject.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetSessionParams.h"
#include "game/net/session/SessionEvent.h"
#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/services/network/PlayerNetwork.h"

using zyn::NetSessionManagerBase;
using zyn::NetSessionParams;
using zyn::Ptr32;

namespace session_manager_value {
namespace {

/// The owner's method that hears the session's events: (int code, int player slot).
constexpr uint32_t kSessionEventMethod = 64;

/// The events whose data is a player's information (1, 2 and 8 to 512): passed on with her
/// slot, or not at all.
constexpr uint32_t kPlayerEvents = 0x3FBu;

void Write(void* value, const SessionManagerValue& fields) { std::memcpy(value, &fields, sizeof fields); }

NetSessionManagerBase* Sessions() {
  zyn::NetManagerBase* manager = zyn::NetManagerBase::GetInstance();
  return manager != nullptr ? manager->GetSessionManager() : nullptr;
}

}  // namespace
}  // namespace session_manager_value

/// Passes the session's events on to the owner's session-event method while subscribed.
class SessionEventForwarder final : public NetSessionManagerBase::Subscriber {
 public:
  explicit SessionEventForwarder(zyn::ScriptObject* owner) : owner_(owner) {}
  ~SessionEventForwarder() = default;

  void Call(dtp::SessionEvent event, void* data) override {
    int32_t code = 0, slot = -1;
    // A refused event ends here, so whatever the call has already put into code and slot goes
    // nowhere.
    if (!SessionEventArguments(event, data, &code, &slot)) return;
    const uint32_t words[2] = {static_cast<uint32_t>(code), static_cast<uint32_t>(slot)};
    zyn::RaiseGameEvent(owner_, session_manager_value::kSessionEventMethod, 2, words);
  }

 private:
  zyn::ScriptObject* owner_;
};

SessionManagerValue ReadSessionManagerValue(const void* value) {
  SessionManagerValue fields;
  if (value != nullptr) std::memcpy(&fields, value, sizeof fields);
  return fields;
}

NetSessionParams* SessionParamsOf(const void* value) {
  return Ptr32<NetSessionParams>::FromWord(ReadSessionManagerValue(value).params).Get();
}

int32_t SessionEventSlot(const void* data) {
  zyn::PlayerNetwork& network = zyn::GetPlayerNetwork();
  const uint32_t count = network.PlayerInfoCount();
  for (uint32_t i = 0; i < count; ++i) {
    const zyn::NetPlayerInfoFields* info = network.PlayerInfoAt(i);
    // Only addresses are compared, so data of another kind is never read through; the slot comes
    // from the table's own entry.
    if (info != nullptr && info == data) return info->Slot();
  }
  return -1;
}

bool SessionEventArguments(uint32_t event, const void* data, int32_t* code, int32_t* slot) {
  if (event == 0) return false;
  *code = static_cast<int32_t>(event);
  *slot = -1;
  // The lookup is for a single player bit: 8 gives 8 & 7 = 0 and goes on, while 3 gives 3 & 2 = 2
  // and is passed on with slot -1, as is 4, which lies outside the mask.
  if ((event & session_manager_value::kPlayerEvents) == 0 || (event & (event - 1)) != 0) return true;
  if (data == nullptr) return false;
  *slot = SessionEventSlot(data);
  // Data that matches no player-info is still passed on, with slot -1.
  return true;
}

void SessionManagerNativeType::Construct(uint8_t* value, const void*) {
  // The old bytes are not looked at, so a value that already owns objects must go through Destroy
  // first or they leak.
  if (value != nullptr) session_manager_value::Write(value, SessionManagerValue{});
}

void SessionManagerNativeType::Destroy(uint8_t* value) {
  if (value == nullptr) return;
  const SessionManagerValue fields = ReadSessionManagerValue(value);
  if (auto* forwarder = Ptr32<SessionEventForwarder>::FromWord(fields.forwarder).Get()) {
    // This must come before the delete, or the session manager would keep a pointer to a freed
    // subscriber.
    if (NetSessionManagerBase* sessions = session_manager_value::Sessions()) sessions->Unsubscribe(forwarder);
    delete forwarder;
  }
  delete Ptr32<NetSessionParams>::FromWord(fields.params).Get();
  // Zeroed words make a second Destroy find nothing to free.
  session_manager_value::Write(value, SessionManagerValue{});
}

void SessionManagerNativeType::Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord*) {
  if (value == nullptr || dynamic_cast<zyn::NsGameBase*>(owner) == nullptr) return;
  Destroy(value);  // a value attached twice keeps one subscription
  SessionManagerValue fields;
  fields.owner = Ptr32<zyn::ScriptObject>(owner).Word();
  auto* forwarder = new SessionEventForwarder(owner);
  fields.forwarder = Ptr32<SessionEventForwarder>(forwarder).Word();
  // Without a session manager the forwarder is still stored below, and Destroy frees it.
  if (NetSessionManagerBase* sessions = session_manager_value::Sessions()) sessions->Subscribe(fields.mask, forwarder);
  auto* params = new NetSessionParams();
  params->SetFlag(NetSessionParams::kFlagPrivate, false);
  fields.params = Ptr32<NetSessionParams>(params).Word();
  session_manager_value::Write(value, fields);
}
