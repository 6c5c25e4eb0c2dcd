#pragma once
// The online layer as the game flow drives it: the user manager, the online-services
// interface and the downloadable-content manager. The online layer is not built yet:
// the least user manager is signed out with no active user, there is no online-services
// interface and no downloadable content.
//
//   zyn::UserManagerPC::Create();                  // game initialisation
//   per frame: zyn::UserManagerPC::GetInstance()->Update();

#include <cstdint>

namespace zyn {

class UserManagerPC {
 public:
  virtual ~UserManagerPC() = default;
  /// Creates the default manager unless one is installed.
  static void Create();
  /// The single user manager, or null before Create.
  static UserManagerPC* GetInstance();
  /// Installs a manager (tests; null removes it). The caller keeps it alive.
  static void SetInstance(UserManagerPC* manager);

  /// The per-frame update.
  virtual void Update() {}
  /// True when the user is signed in and connected.
  virtual bool IsSignedInAndConnected() const { return false; }

  uint8_t activeUser = 0xFF;  ///< 0xFF: no active user
};

}  // namespace zyn
