#pragma once
// The script value of one replicated player-info object: the object (or none), the player's
// platform user id and a leave callback that makes the value forget the object when its
// player leaves the session. Values are bound to their address: a copy registers a fresh
// callback, and a value lets go of its own when it is destroyed or given another object.
//
//   zyn::InstallNativeDescriptor("NtNetPlayerInfo", &zyn::NewHeapDescriptor<zyn::NetPlayerInfoNativeType>);
//   zyn::HoldNetPlayerInfo(result, info);   // a native handing a player info to the script
//
// Game thread only.

#include <cstdint>

#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class NetPlayerInfoFields;
class NetPlayerInfoLeaveCallback;

/// The user id of a value without a player info.
inline constexpr uint64_t kNoPlatformUserId = 0;

/// The value's fields, in order.
struct NetPlayerInfoValue {
  NetPlayerInfoFields* info;
  uint64_t userId;
  NetPlayerInfoLeaveCallback* leave;
};

/// Makes the value at `value` (a constructed one) hold `info`: lets go of its callback,
/// takes the info's user id and registers a fresh leave callback; a null info leaves it
/// empty, as constructed.
void HoldNetPlayerInfo(void* value, NetPlayerInfoFields* info);
/// The fields of the value at `value`.
NetPlayerInfoValue ReadNetPlayerInfo(const void* value);

class NetPlayerInfoNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// Unregisters and frees the leave callback.
  void Destroy(uint8_t* value) override;
  /// Holds the source's player info with a callback of its own.
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

}  // namespace zyn
