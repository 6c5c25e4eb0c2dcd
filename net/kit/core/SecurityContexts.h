#pragma once
// Each thread's stack of security contexts (two 32-bit values each), which the protocol
// request broker pushes while it serves a request. The core keeps one list per thread.
//
//   Corvane::SecurityContexts::Push(station, rights);
//   uint32_t station = Corvane::SecurityContexts::TopFirst();   // 0 when none
//   Corvane::SecurityContexts::Pop();

#include <cstdint>
#include <vector>

#include "net/kit/threads/ThreadVariable.h"

namespace Corvane {

struct SecurityContext {
  uint32_t first = 0;
  uint32_t second = 0;
};

/// A thread's contexts, the top last.
using SecurityContextList = std::vector<SecurityContext>;

class SecurityContexts {
 public:
  /// On the calling thread's stack of the current core (nothing without a core).
  static void Push(uint32_t first, uint32_t second);
  static void Pop();
  /// The top context's values; 0 when the stack is empty or there is no core.
  static uint32_t TopFirst();
  static uint32_t TopSecond();
};

}  // namespace Corvane
