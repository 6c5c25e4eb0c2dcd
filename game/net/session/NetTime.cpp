#include "game/net/session/NetTime.h"

#include <atomic>

#include "engine/core/time/Clock.h"

namespace zyn {
namespace {

// Read by the keep-alive thread's dispatch as well as the main thread; a relaxed load is
// enough: the source is only swapped by tests before the threads that read it start.
std::atomic<NetTimeSource> g_source{nullptr};

}  // namespace

uint64_t NetTimeMs() {
  const NetTimeSource source = g_source.load(std::memory_order_relaxed);
  return source != nullptr ? source() : GetTimeMs();
}

ScopedNetTimeSource::ScopedNetTimeSource(NetTimeSource source)
    : previous_(g_source.exchange(source, std::memory_order_relaxed)) {}

ScopedNetTimeSource::~ScopedNetTimeSource() { g_source.store(previous_, std::memory_order_relaxed); }

}  // namespace zyn
