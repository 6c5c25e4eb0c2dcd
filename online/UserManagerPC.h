#pragma once
// The online layer as the game flow drives it: the user manager, the online-services
// interface and the downloadable-content manager. The online layer is not built yet:
// the least user manager in force until it is is signed out with no active user.
//
//   per frame: zyn::UserManagerPC::GetInstance().Update();

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The active user of a manager without one.
constexpr uint8_t kNoActiveUser = 0xFF;

class UserManagerPC {
 public:
  virtual ~UserManagerPC() = default;
  /// The user manager in force (UserManagerPCSlot().Get()).
  static UserManagerPC& GetInstance();

  /// The per-frame update.
  virtual void Update() = 0;
  /// True when the user is signed in and connected.
  virtual bool IsSignedInAndConnected() const = 0;
  /// The active user's index, kNoActiveUser for none.
  virtual uint8_t ActiveUser() const = 0;
};

/// The user manager in force.
ServiceSlot<UserManagerPC>& UserManagerPCSlot();

}  // namespace zyn
