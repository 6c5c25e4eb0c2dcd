/*
 * Hands out proxies from one heap block, threading the unused ones into a free list through the
 * union they share with the target pointer. WeakRef's operations move a proxy's holder count, and
 * the table takes the proxy back when that count reaches 0. A first Acquire leaves the count at 2,
 * one for the object and one for the reference; the object's destructor and the reference's
 * Release bring it to 0 in either order.
 */
#include "engine/core/refcount/WeakRef.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"

namespace zyn {
namespace {
constexpr uint32_t kMaxProxies = 65536;  // indices are 16 bits
WeakRefProxy* g_proxies = nullptr;
uint32_t g_proxyCount = 0;
WeakRefProxy* g_freeHead = nullptr;
}  // namespace

void WeakRefTable::Create(uint32_t count) {
  if (g_proxies != nullptr) return;
  // Two is the least that works: entry 0 is reserved, and the free list starts at entry 1.
  if (count < 2 || count > kMaxProxies) FatalError("Weak reference table of %u proxies: 2 to %u allowed\n", count, kMaxProxies);
  // Outlives Destroy, so a table made again later does not register the exit routine twice.
  static bool exitRoutineRegistered = false;
  if (!exitRoutineRegistered) {
    exitRoutineRegistered = true;
    atexit(&WeakRefTable::Destroy);
  }
  // The game heap's Alloc never returns null: running out is fatal there.
  const size_t bytes = sizeof(WeakRefProxy) * count;
  g_proxies = static_cast<WeakRefProxy*>(GameHeap().Alloc(bytes, kMemMisc));
  memset(static_cast<void*>(g_proxies), 0, bytes);
  g_proxyCount = count;
  // Entry 0 stays out of the list so that index 0 means "no proxy".
  for (uint32_t i = 1; i + 1 < count; ++i) g_proxies[i].nextFree = &g_proxies[i + 1];
  g_proxies[count - 1].nextFree = nullptr;
  g_freeHead = &g_proxies[1];
}

bool WeakRefTable::Exists() { return g_proxies != nullptr; }

uint16_t WeakRefTable::Allocate(RCObject* target) {
  if (g_proxies == nullptr) Create(kDefaultCount);
  WeakRefProxy* proxy = g_freeHead;
  if (proxy == nullptr) FatalError("Out of weak references: all %u proxies are in use\n", g_proxyCount - 1);
  // The link must be read before target is written, since both occupy the same bytes.
  g_freeHead = proxy->nextFree;
  proxy->target = target;
  proxy->count = 1;  // the target's own hold, dropped by its destructor
  return static_cast<uint16_t>(proxy - g_proxies);
}

WeakRefProxy* WeakRefTable::GetProxy(uint16_t index) { return &g_proxies[index]; }

void WeakRefTable::Destroy() {
  if (g_proxies != nullptr) GameHeap().Free(g_proxies);
  g_proxies = nullptr;
  g_proxyCount = 0;
  g_freeHead = nullptr;
}

void WeakRefTable::DropHolder(WeakRefProxy* proxy) {
  if (--proxy->count == 0) {
    // From here the union holds a link, not a target, so nobody may still read the proxy as a
    // reference.
    proxy->nextFree = g_freeHead;
    g_freeHead = proxy;
  }
}

WeakRefProxy* WeakRef::Acquire(RCObject* target) {
  if (target == nullptr) return nullptr;
  if (target->weakProxyIndex_ == 0 || !WeakRefTable::Exists()) {
    target->weakProxyIndex_ = WeakRefTable::Allocate(target);
  }
  WeakRefProxy* proxy = WeakRefTable::GetProxy(target->weakProxyIndex_);
  ++proxy->count;
  return proxy;
}

WeakRefProxy* WeakRef::Hold(WeakRefProxy* reference) {
  if (reference != nullptr) ++reference->count;
  return reference;
}

void WeakRef::Release(WeakRefProxy*& reference) {
  WeakRefProxy* proxy = reference;
  // The caller's pointer is nulled first, so releasing the same variable again does nothing.
  reference = nullptr;
  // After the exit-time release of the table a late holder has nothing left to drop.
  if (proxy != nullptr && WeakRefTable::Exists()) WeakRefTable::DropHolder(proxy);
}

RCObject* WeakRef::Resolve(WeakRefProxy*& reference) {
  if (reference == nullptr) return nullptr;
  // This reference's own hold keeps the proxy off the free list, so the union still holds a
  // target, and null can only mean that the object is gone.
  if (RCObject* target = reference->target) return target;
  Release(reference);
  return nullptr;
}

}  // namespace zyn
