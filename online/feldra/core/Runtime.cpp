#include "online/feldra/core/Runtime.h"

#include <atomic>
#include <cstring>

#include "online/feldra/core/Allocation.h"
#include "online/feldra/core/EResult.h"
#include "online/feldra/core/IServiceRegistry.h"
#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/SingletonRegistry.h"
#include "online/feldra/core/ZObjectLockRegistry.h"
#include "online/feldra/core/ZClient.h"
#include "online/feldra/core/ZServiceThread.h"
#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/metrics/MetricsChannels.h"

namespace Feldra {
namespace {

constexpr uint32_t kRootUrlCapacity = 64;
constexpr int32_t kPlainPort = 8080;
constexpr int32_t kServiceThreadPriority = -1;  // below normal
constexpr char kServiceThreadName[] = "OnlineServices";

char serviceDomain[kMaxServiceDomainLength + 1] = {};
char* rootUrl = nullptr;
std::atomic<ZClient*> client{nullptr};
std::atomic<ZServiceThread*> serviceThread{nullptr};

/// The root URL for the service name; empty when no domain is set.
ZString BuildRootUrl(const char* serviceName, int32_t mode) {
  if (serviceDomain[0] == '\0' || !serviceName || serviceName[0] == '\0') return ZString("");
  const bool plain = mode == kTransportPlain;
  ZStringBuilder url(kRootUrlCapacity);
  url.AppendText(plain ? "http://" : "https://");
  url.AppendText(serviceName);
  url.AppendByte('.');
  url.AppendText(serviceDomain);
  // A domain that names its own port keeps it.
  if (plain && !std::strchr(serviceDomain, ':')) url.AppendFormat(":%d", kPlainPort);
  return url.ToString();
}

char* CopyToLibraryBlock(const ZString& text) {
  const uint32_t length = static_cast<uint32_t>(text.Length());
  auto* block = static_cast<char*>(Alloc(length + 1));
  if (!block) return nullptr;
  std::memcpy(block, text.CStr(), length);
  block[length] = '\0';
  return block;
}

}  // namespace

bool SetServiceDomain(const char* domain) {
  const size_t length = domain ? std::strlen(domain) : 0;
  if (length > kMaxServiceDomainLength) return false;
  if (length) std::memcpy(serviceDomain, domain, length);
  serviceDomain[length] = '\0';
  return true;
}

int32_t PreInitialize(IAllocator*) { return 0; }

int32_t Initialize(IAllocator* allocator, const char* serviceName, int32_t mode) {
  SetAllocator(allocator);
  RestartMetricsSequence();  // the first event of a run is number 0
  int32_t result = 0;
  {
    // The root URL's temporary texts are freed before anything outlives this call.
    const ZString url = BuildRootUrl(serviceName, mode);
    rootUrl = CopyToLibraryBlock(url);
    ZClient* made = New<ZClient>(url);
    client.store(made);
    result = made ? made->GetGameInterface().Initialize(rootUrl) : kResultOutOfMemory;
  }
  if (result != 0) return result;
  ZObjectLockRegistry::Get();
  auto* thread = New<ZServiceThread>(&client.load()->GetGameInterface());
  if (!thread) return result;
  thread->SetPeriod(ZServiceThread::kDefaultPeriodMicroseconds);
  thread->SetPriority(kServiceThreadPriority);
  serviceThread.store(thread);
  thread->Start(kServiceThreadName);
  return result;
}

int32_t Update() {
  ZServiceThread* thread = serviceThread.load();
  if (!thread) return 0;
  thread->CopyGameTime();
  thread->GetNoticeQueue().Deliver();
  return 0;
}

void Shutdown() {
  GetServiceRegistry().DestroyAll();
  if (ZServiceThread* thread = serviceThread.exchange(nullptr)) {
    thread->Stop();  // the thread destroys the singletons as it ends
    Delete(thread);
  } else {
    DestroySingletons();
  }
  Delete(client.exchange(nullptr));
  FreeMemory(rootUrl);
  rootUrl = nullptr;
  SetAllocator(nullptr);
}

ZClient* GetClient() { return client.load(); }

ZGameInterface* GetGameInterface() {
  ZClient* current = client.load();
  return current ? &current->GetGameInterface() : nullptr;
}

ZServiceThread* GetServiceThread() { return serviceThread.load(); }

const char* GetRootUrl() { return rootUrl; }

}  // namespace Feldra
