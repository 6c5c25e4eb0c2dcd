#include "online/feldra/service/ZDataServiceRegistry.h"

#include <atomic>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/ZServiceThread.h"
#include "online/feldra/net/ZHttpService.h"

namespace Feldra {
namespace {

std::atomic<int64_t (*)()> runtimeServiceClock{nullptr};

}  // namespace

void SetRuntimeServiceClock(int64_t (*clock)()) { runtimeServiceClock.store(clock); }

ZDataServiceEnvironment RuntimeServiceEnvironment() {
  ZDataServiceEnvironment environment;
  ZServiceThread* thread = GetServiceThread();
  if (!thread) return environment;
  ZHttpService* http = ZHttpService::Get();
  if (!http) return environment;
  environment.requests = &http->GetRequestManager();
  environment.notices = &thread->GetNoticeQueue();
  environment.gameInterface = GetGameInterface();
  environment.clock = runtimeServiceClock.load();
  return environment;
}

ZDataServiceRegistry::ZDataServiceRegistry(ZDataServiceEnvironment (*environment)())
    : environment_(environment ? environment : &RuntimeServiceEnvironment) {}

IDataService* ZDataServiceRegistry::CreateDataService(const ZUrl& root) {
  const ZDataServiceEnvironment environment = environment_();
  if (!environment.requests || !environment.notices) return nullptr;
  return New<ZDataService>(root, environment);
}

ZDataService* ZDataServiceRegistry::GetDataService(const ZString& url, const ZDataServiceHandler& handler) {
  // The waiting handler is added under the lock before the service can answer: its first
  // notice runs on this (the game's) thread only after this call.
  ZLockGuard guard(lock_);
  IDataService* service = registry_.GetOrCreateService(url, ZPathListener::Of<&ZDataServiceRegistry::OnOpened>(this));
  if (!service) return nullptr;
  if (!handler.IsEmpty()) waiting_.Add({service, handler});
  // The factory makes only ZDataService.
  return static_cast<ZDataService*>(service);
}

void ZDataServiceRegistry::OnOpened(const ZRequestStatus& status, IDataService* service) {
  TList<Waiting> heard;
  {
    ZLockGuard guard(lock_);
    for (uint32_t i = 0; i < waiting_.Count();) {
      if (waiting_[i].service != service) {
        ++i;
        continue;
      }
      heard.Add(waiting_[i]);
      waiting_.RemoveAt(i);
    }
  }
  const bool ready = service->GetState() == IDataService::kReady;
  for (uint32_t i = 0; i < heard.Count(); ++i) heard[i].handler(status, ready ? static_cast<ZDataService*>(service) : nullptr);
}

void ZDataServiceRegistry::ReleaseDataService(ZDataService* service) {
  if (!service) return;
  {
    ZLockGuard guard(lock_);
    if (registry_.ReferenceCount(service) == 1) {
      for (uint32_t i = 0; i < waiting_.Count();) {
        if (waiting_[i].service == service) waiting_.RemoveAt(i);
        else ++i;
      }
    }
  }
  registry_.ReleaseService(service, false);
}

ZDataService* ZDataServiceRegistry::FindDataService(const ZString& url) {
  return static_cast<ZDataService*>(registry_.FindService(ZUrl(url)));
}

void ZDataServiceRegistry::DestroyAll() {
  {
    ZLockGuard guard(lock_);
    waiting_.Reset(0);
  }
  registry_.Clear();
}

}  // namespace Feldra
