#include "online/feldra/core/SingletonRegistry.h"

#include <mutex>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/containers/TDoublyLinkedList.h"

namespace Feldra {
namespace {

using Registry = TDoublyLinkedList<ZObject*>;

std::mutex registryLock;
Registry* registry = nullptr;  // made on the first registration, from the library's allocator

}  // namespace

void RegisterSingleton(ZObject* object) {
  if (!object) return;
  std::lock_guard<std::mutex> guard(registryLock);
  if (!registry) registry = New<Registry>();
  if (registry) registry->Add(object);
}

void DestroySingletons() {
  Registry* ending = nullptr;
  {
    std::lock_guard<std::mutex> guard(registryLock);
    ending = registry;
    registry = nullptr;
  }
  if (!ending) return;
  // Destroyed outside the lock: a singleton's destructor may still reach another getter.
  for (auto it = ending->Iterate(); it.Next();) Delete(it.Current());
  Delete(ending);
}

int CountSingletons() {
  std::lock_guard<std::mutex> guard(registryLock);
  return registry ? static_cast<int>(registry->Count()) : 0;
}

}  // namespace Feldra
