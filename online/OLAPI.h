#pragma once
// The online layer's single object, created from the product identity at game
// initialisation and then started; its metrics session is where telemetry goes (null: no
// telemetry). The online services client is not built yet: the least object keeps the
// identity, notes its start and stays offline with no metrics session.
//
//   zyn::OLAPIWin32::Create({"Vallorn 9", "kolv", "VN9ProductID_G4W", {0, 1, 0}});
//   zyn::OLAPI::Get()->Start();

#include <cstdint>

namespace zyn {

/// Who the game is to the online services.
struct ProductIdentity {
  const char* title;
  const char* projectCode;
  const char* productId;
  uint32_t words[3];
};

class OLAPI {
 public:
  static constexpr uint32_t kIdentityTextSize = 64;

  virtual ~OLAPI() = default;
  /// The single object, or null before it is created.
  static OLAPI* Get();
  /// Installs an object (tests; null removes it). The caller keeps it alive.
  static void Set(OLAPI* layer);

  /// Keeps the identity (texts cut to fit).
  virtual void TakeIdentity(const ProductIdentity& identity);
  /// Starts the layer.
  virtual void Start() { started = 1; }

  char title[kIdentityTextSize] = {};
  char projectCode[kIdentityTextSize] = {};
  char productId[kIdentityTextSize] = {};
  uint32_t identityWords[3] = {};
  uint8_t started = 0;
  void* metricsSession = nullptr;  ///< null: no telemetry
};

class OLAPIWin32 : public OLAPI {
 public:
  /// Creates the single object unless one exists and hands it the identity.
  static OLAPI& Create(const ProductIdentity& identity);
};

}  // namespace zyn
