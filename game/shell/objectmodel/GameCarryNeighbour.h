#pragma once
// The carrying code's view of the players, answered from the player's own state: the
// portables she carries (her inventory's first and second carried objects), her body height,
// her carried-object word and throw time, her aiming (her combat object's flags) and stored
// aim point, and the markup she hangs from; with the session's clock, the portables'
// skip-synchronization variable and their release script event (with the holder's script
// object). Her feedback, the unlimited-gear cheat and the portables' replicated objects keep
// the least answers. Her stored aim point serves the weapons' launches too.
//
//   zyn::InstallGameCarryNeighbour();   // InitInstanceSystem
//   zyn::PlayerStoredAimPoint(holder, point);

namespace zyn {

class Instance;
struct Vector3;

void InstallGameCarryNeighbour();
/// The aim point her aiming keeps (her combat object's); false for an instance that is no
/// player with a combat object.
bool PlayerStoredAimPoint(Instance& instance, Vector3& out);

}  // namespace zyn
