#include "net/objects/DOStore.h"

#include "net/kit/core/MainLockHold.h"

namespace Corvane {

namespace {
DOStore* gStore = nullptr;
}

DOStore::DOStore() : previous_(gStore) { gStore = this; }

DOStore::~DOStore() { gStore = previous_; }

DOStore* DOStore::GetInstance() { return gStore; }

void DOStore::RemoveFromAll(DOHandle handle) {
  all_.Remove(handle);
  masters_.Remove(handle);
  duplicas_.Remove(handle);
}

}  // namespace Corvane
