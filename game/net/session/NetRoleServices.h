#pragma once
// The answers of the network manager to the lower layers' seams that ask only the role or
// the clock: the gameplay components' network neighbour, the health components' network
// role and clock, the player's session, the pending births' role, the effects' network
// game, the NPC code's session and NetAI answers, the NPC population's in-sight sensors, the
// melee seize's replicated objects, the state controls' replicated transitions, and the hook
// by which a component's end drops its queued callbacks.
//
//   zyn::InstallNetRoleServices();   // once, as the game makes its network manager

namespace zyn {

class NetInstanceCallback;

/// Installs the answers for good and registers the component hook. Main thread.
void InstallNetRoleServices();
/// Drops every pair of the callback from the manager's instance callbacks (the hook a
/// component's end calls); nothing without a manager.
void DropNetCallbackPairs(NetInstanceCallback& callback);

}  // namespace zyn
