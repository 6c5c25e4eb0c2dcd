/*
 * Hands out one shared slot that starts with the inert benchmark.
 */
#include "game/actiongraph/BenchmarkControl.h"

namespace zyn {

ServiceSlot<BenchmarkControl>& BenchmarkControlSlot() {
  static LeastBenchmarkControl least;
  static ServiceSlot<BenchmarkControl> slot(least);
  return slot;
}

}  // namespace zyn
