#pragma once
// The game's calls into the action graphs that lower layers make through their hooks: the
// world origin shift's share (every position a graph holds moves), and the services the
// graph runtime reads of the shell (the game flags' graphs-off bit, the game-waits state, the
// frame time scale, graph data), and the run's summary line.
//
//   zyn::InstallGamePhysicsServices();
//   zyn::InstallGameActionGraphHooks();   // after: wraps the origin-shift hooks in force

namespace zyn {

class ActionGraphServices;

/// The shell's action-graph services, the ones InstallGameActionGraphHooks puts in force.
ActionGraphServices& GetGameActionGraphServices();

/// Logs what the graphs did: graphs built and live, nodes built, activations.
void LogActionGraphSummary();

/// Puts the shell's action-graph services in force and adds the graphs' share to the
/// origin-shift hooks in force.
void InstallGameActionGraphHooks();

}  // namespace zyn
