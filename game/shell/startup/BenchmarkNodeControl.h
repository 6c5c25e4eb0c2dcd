#pragma once
// The benchmark as the level's benchmark node drives it: measuring is state 0, the start
// input sets it, the next-run input starts the next run. Game initialisation installs it.
//
//   zyn::BenchmarkControlSlot().Install(zyn::GetShellBenchmarkControl());

#include "game/actiongraph/BenchmarkControl.h"

namespace zyn {

/// The shell's benchmark seen through the action graphs' interface.
BenchmarkControl& GetShellBenchmarkControl();

}  // namespace zyn
