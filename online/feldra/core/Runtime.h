#pragma once
// The library's start-up, per-frame update and shutdown, called by the game's online layer
// on its main thread.
//
//   Feldra::SetServiceDomain("services.example:8443");     // from the game's settings
//   if (Feldra::PreInitialize(&allocator) == 0 &&
//       Feldra::Initialize(&allocator, "kolv", Feldra::kTransportSecure) == 0) { ... }
//   Feldra::Update();      // each frame: delivers the library's notices on this thread
//   Feldra::Shutdown();    // always, also after a failed Initialize

#include <cstdint>

#include "online/feldra/core/IAllocator.h"

namespace Feldra {

class ZClient;
class ZGameInterface;
class ZServiceThread;

/// Transport modes of Initialize: HTTPS on the default port, or plain HTTP on 8080.
constexpr int32_t kTransportSecure = 0;
constexpr int32_t kTransportPlain = 1;
/// The longest service domain kept; a longer one is refused.
constexpr uint32_t kMaxServiceDomainLength = 255;

/// The domain under which the services are named, possibly with ":port". Empty (the
/// default) leaves the library unable to start. Set before Initialize.
bool SetServiceDomain(const char* domain);

/// Sets nothing that lasts; 0.
int32_t PreInitialize(IAllocator* allocator);
/// Builds the root URL "<scheme>://<service name>.<domain>", makes the client and its game
/// interface, and when the interface is ready starts the service thread. Returns the game
/// interface's result: 0 when the library runs.
int32_t Initialize(IAllocator* allocator, const char* serviceName, int32_t mode);
/// Copies the game time and delivers the queued notices on the calling thread; 0.
int32_t Update();
/// Stops the service thread, destroys the client and frees the root URL.
void Shutdown();

/// Null outside Initialize..Shutdown.
ZClient* GetClient();
ZGameInterface* GetGameInterface();
/// Null unless the service thread was started.
ZServiceThread* GetServiceThread();
/// The root URL text; null outside Initialize..Shutdown.
const char* GetRootUrl();

}  // namespace Feldra
