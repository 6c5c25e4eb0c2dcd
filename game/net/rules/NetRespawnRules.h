#pragma once
// The respawn strategies' questions answered by the session's replicated rules: the host
// role, the players' replicated information (the queen is the VIP), the VIP phase, the
// pending queue, the wave's list and the eliminations. Without the replicated rules every
// change is refused and nobody is listed.
//
//   zyn::InstallNetRespawnRules();   // start-up

namespace zyn {

void InstallNetRespawnRules();

}  // namespace zyn
