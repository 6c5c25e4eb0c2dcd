#pragma once
// The online layer's single object: at game initialisation it takes the product identity
// and starts. The online services client is not built yet: the least object in force keeps
// the identity, notes its start and stays offline with no metrics session.
//
//   zyn::OLAPIWin32::Create({"Vallorn 9", "kolv", "VN9ProductID_G4W", {0, 1, 0}});
//   zyn::GetOLAPI().Start();

#include <cstdint>

#include "engine/core/statics/Service.h"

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
  virtual ~OLAPI() = default;
  /// Keeps the identity (texts cut to fit).
  virtual void TakeIdentity(const ProductIdentity& identity) = 0;
  /// Starts the layer.
  virtual void Start() = 0;
  /// Where telemetry goes; null: no telemetry.
  virtual void* GetMetricsSession() const = 0;
};

/// The online layer in force.
ServiceSlot<OLAPI>& OLAPISlot();
/// OLAPISlot().Get().
OLAPI& GetOLAPI();

class OLAPIWin32 {
 public:
  /// Hands the online layer in force the identity and returns it.
  static OLAPI& Create(const ProductIdentity& identity);
};

}  // namespace zyn
