#include "platform/store/StoreNetworking.h"

#include <atomic>

namespace platform {
namespace {

// Set by the start-up before any network thread runs; acquire so a reader sees it whole.
std::atomic<StoreNetworking*> g_store{nullptr};

}  // namespace

StoreNetworking* GetStoreNetworking() { return g_store.load(std::memory_order_acquire); }

StoreNetworking* SetStoreNetworking(StoreNetworking* store) {
  return g_store.exchange(store, std::memory_order_acq_rel);
}

}  // namespace platform
