#include "online/feldra/core/ZGameInterface.h"

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZGameHooks.h"

namespace Feldra {
int32_t ZGameInterface::Initialize(const char* rootUrl) {
  const bool ready = rootUrl && rootUrl[0] != '\0';
  networkReady_.store(ready);
  return ready ? kResultOk : kResultNotInitialized;
}

int32_t ZGameInterface::Shutdown() {
  networkReady_.store(false);
  return kResultOk;
}

uint32_t ZGameInterface::GetGameTime() const {
  const ZGameHooks hooks = GetGameHooks();
  return hooks.gameTime ? hooks.gameTime() : 0;
}

}  // namespace Feldra
