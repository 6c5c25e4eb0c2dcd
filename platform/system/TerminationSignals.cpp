#include "platform/system/TerminationSignals.h"

#include <signal.h>

#include <atomic>

namespace platform {
namespace {

// Lock-free atomics are async-signal-safe; relaxed order is enough, as the main loop only
// needs to see the request at some later pump and nothing else is published with it.
std::atomic<int> g_firstSignal{0};
std::atomic<bool> g_requestPending{false};
std::atomic<bool> g_installed{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void OnTerminationSignal(int signal) {
  int none = 0;
  g_firstSignal.compare_exchange_strong(none, signal, std::memory_order_relaxed);
  g_requestPending.store(true, std::memory_order_relaxed);
}

}  // namespace

void InstallTerminationSignals() {
  if (g_installed.exchange(true, std::memory_order_relaxed)) return;
  struct sigaction action {};
  action.sa_handler = &OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool TakeTerminationRequest() { return g_requestPending.exchange(false, std::memory_order_relaxed); }

int GetTerminationSignal() { return g_firstSignal.load(std::memory_order_relaxed); }

void ResetTerminationSignals() {
  g_firstSignal.store(0, std::memory_order_relaxed);
  g_requestPending.store(false, std::memory_order_relaxed);
}

}  // namespace platform
