#pragma once
// The one object through which the library asks the game and the platform about itself.
// The library's client owns it; Feldra::Initialize initialises it with the service root
// URL, and the service thread ends it as it stops.
//
//   int32_t result = gameInterface.Initialize(rootUrl);   // 0: ready

#include <atomic>
#include <cstdint>

#include "online/feldra/core/ZObject.h"

namespace Feldra {

class ZGameInterface : public ZObject {
 public:
  /// Readies the network side for the root URL: 0 when ready, kResultNotInitialized
  /// when there is no root URL (no service domain is configured), and nothing starts.
  int32_t Initialize(const char* rootUrl);
  /// The library's last step: ends what Initialize started.
  int32_t Shutdown();
  bool IsNetworkReady() const { return networkReady_.load(); }

  /// The game's millisecond clock.
  uint32_t GetGameTime() const;
  /// The interface's share of each service-thread tick; this game has none.
  void Tick() {}

 private:
  std::atomic<bool> networkReady_{false};
};

}  // namespace Feldra
