#pragma once
// What the benchmark asks of the game, answered by the game flow: the tick clock, the
// top-level state, the shell's unit names and quit, the level load, the menus and the
// results notification. Game initialisation installs it before it starts a benchmark.
//
//   zyn::InstallGameBenchmarkServices();
//   if (shell.settings.benchmark) zyn::StartBenchmark(true);

namespace zyn {

/// Installs the game's benchmark services (once; later calls keep them).
void InstallGameBenchmarkServices();

}  // namespace zyn
