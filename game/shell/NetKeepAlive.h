#pragma once
// The shell's network keep-alive. Long waits of the file layers call it, so a running
// multiplayer session is kept alive while the game loads.
//
//   zyn::InstallNetKeepAliveForFileWaits();          // at start-up
//   zyn::SetNetKeepAliveStep(&NetworkKeepAliveStep); // when a network manager exists

namespace zyn {

using NetKeepAliveStep = void (*)();

/// Runs the network manager's keep-alive step when one is registered; otherwise nothing.
void NetKeepAlive();
/// Registers the network manager's keep-alive step (null when it goes away).
void SetNetKeepAliveStep(NetKeepAliveStep step);
/// Makes NetKeepAlive the keep-alive of the file layers' waiting loops.
void InstallNetKeepAliveForFileWaits();

}  // namespace zyn
