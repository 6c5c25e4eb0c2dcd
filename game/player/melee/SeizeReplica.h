#pragma once
// The replica side of a seize on a station that does not run the NPC: binding the NPC's
// records from its replicated seize. Least forms until the replication lands here: nothing is
// bound, so a replica NPC's seize does not start on this station.
//
//   if (!npc->IsNetMaster()) zyn::EnsureSeizeBound(npc);

namespace zyn {

class Instance;

/// Binds the NPC's seize from its replicated seize; false when nothing was bound.
bool BindSeizeFromReplica(Instance* npc);
/// Binds once, when the NPC's participant is not bound yet.
void EnsureSeizeBound(Instance* npc);

}  // namespace zyn
