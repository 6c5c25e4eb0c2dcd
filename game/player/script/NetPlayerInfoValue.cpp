/*
 * A script value is raw bytes holding an info, a user id and an owned callback, read and written
 * through memcpy. Holding an info registers a callback that knows the value's address, and the
 * network's leave event comes back through it to clear the info. Letting go deletes the callback,
 * which ends the registration.
 */
#include "game/player/script/NetPlayerInfoValue.h"

#include <cstring>

#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

// Follows the session's player-info events for one value while registered.
class NetPlayerInfoLeaveCallback final : public PlayerInfoEventListener {
 public:
  explicit NetPlayerInfoLeaveCallback(void* value) : value_(value) { GetPlayerNetwork().AddPlayerInfoListener(this); }
  ~NetPlayerInfoLeaveCallback() { Unregister(); }
  // The network keeps this object's address and the value owns it, so a copy would unregister and
  // be freed on its own account.
  NetPlayerInfoLeaveCallback(const NetPlayerInfoLeaveCallback&) = delete;
  NetPlayerInfoLeaveCallback& operator=(const NetPlayerInfoLeaveCallback&) = delete;

  // Her player leaving makes the value forget the info; it keeps owning the callback.
  void Call(uint32_t event, void* info) override {
    NetPlayerInfoValue fields = ReadNetPlayerInfo(value_);
    // The fields are read afresh at each event, so only the info held now can match.
    if (event != kPlayerInfoEventLeft || info == nullptr || info != fields.info) return;
    // The user id stays, so it can still be read after she has left.
    fields.info = nullptr;
    memcpy(value_, &fields, sizeof fields);
    Unregister();
  }

 private:
  // The flag makes this run once, though both the leave event and the destructor call it.
  void Unregister() {
    if (registered_) GetPlayerNetwork().RemovePlayerInfoListener(this);
    registered_ = false;
  }

  void* value_;
  bool registered_ = true;
};

namespace net_player_info_value {
namespace {

void Write(void* value, const NetPlayerInfoValue& fields) { memcpy(value, &fields, sizeof fields); }

// Frees the value's callback (unregistering it) and clears every field.
void LetGo(void* value) {
  // An empty value has a null callback, which delete accepts; an unconstructed one would free a
  // stray pointer.
  delete ReadNetPlayerInfo(value).leave;
  Write(value, {nullptr, kNoPlatformUserId, nullptr});
}

}  // namespace
}  // namespace net_player_info_value

NetPlayerInfoValue ReadNetPlayerInfo(const void* value) {
  NetPlayerInfoValue fields;
  memcpy(&fields, value, sizeof fields);
  return fields;
}

void HoldNetPlayerInfo(void* value, NetPlayerInfoFields* info) {
  using namespace net_player_info_value;
  if (value == nullptr) return;
  LetGo(value);
  if (info == nullptr) return;
  Write(value, {info, info->UserId(), new NetPlayerInfoLeaveCallback(value)});
}

void NetPlayerInfoNativeType::Destroy(uint8_t* value) {
  if (value != nullptr) net_player_info_value::LetGo(value);
  TableNativeType::Destroy(value);
}

// The info is read out before the destination lets go, so assigning a value to itself keeps its
// player.
void NetPlayerInfoNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination != nullptr && source != nullptr) HoldNetPlayerInfo(destination, ReadNetPlayerInfo(source).info);
}

}  // namespace zyn
