#pragma once
// The online configuration: filled by the game's initialisation before the online layer is
// made, and kept by pointer for the layer's whole life.
//
//   static zyn::OLConfig config{"Vallorn 9", "kolv", "VN9ProductID_G4W", 0, 1, zyn::OLConfig::kGame};
//   zyn::CreateOLAPI(&config);

#include <cstdint>

namespace zyn {

struct OLConfig {
  enum Environment : int32_t { kGame = 0, kDevelopment = 1, kTest = 2 };

  /// Sent to the services as the game's name.
  const char* gameName = "";
  /// The project code in lower case: the service host's left-most label and the name the
  /// data service is opened under.
  const char* serviceName = "";
  /// Not read by the online layer.
  const char* productId = "";
  uint32_t reserved = 0;
  /// A user index at or above it counts as index 0 for the friends enumeration.
  uint32_t maxLocalUsers = 1;
  int32_t environment = kGame;
  uint32_t reserved2 = 0;
};

}  // namespace zyn
