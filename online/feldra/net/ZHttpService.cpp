#include "online/feldra/net/ZHttpService.h"

#include <atomic>
#include <mutex>

#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/SingletonRegistry.h"
#include "online/feldra/core/ZServiceThread.h"
#include "online/feldra/net/NetLayer.h"

namespace Feldra {
namespace {

std::mutex serviceLock;
std::atomic<ZHttpService*> theService{nullptr};

}  // namespace

ZHttpService* ZHttpService::Get() {
  std::lock_guard<std::mutex> guard(serviceLock);
  if (theService.load() == nullptr && NetStartup()) {
    ZServiceThread* thread = GetServiceThread();
    ZHttpService* made = New<ZHttpService>(thread != nullptr ? &thread->GetNoticeQueue() : nullptr);
    if (made == nullptr) {
      NetShutdown();
      return nullptr;
    }
    theService.store(made);
    RegisterSingleton(made);
  }
  return theService.load();
}

ZHttpService* ZHttpService::Peek() { return theService.load(); }

ZHttpService::~ZHttpService() {
  {
    std::lock_guard<std::mutex> guard(serviceLock);
    theService.store(nullptr);
  }
}

ZHttpService::NetworkHold::~NetworkHold() { NetShutdown(); }

}  // namespace Feldra
