#pragma once
// What a weapon's shot asks of the game, as the shell answers it: an ammunition object is born
// at the weapon's muzzle, in the weapon's stream unit (else its holder's), with the weapon as
// its spawner; a player holder's launch aims at her stored aim point, she fills the use request
// of the ammunition loaded in her weapon as she does the weapon's own, and her shots are
// counted; an NPC holder's shot is aimed by its shot solution. The rest of the players' and
// the NPCs', HUD's and effects' parts of a shot are not built yet and do nothing, as in a game without them. Installed once by the instance system's set-up.
//
//   zyn::InstallGameWeaponFire();                     // InitInstanceSystem
//   zyn::RouteObjectMessagesToProjectile(*arrow);     // an arrow placed or spawned

namespace zyn {

class Instance;

void InstallGameWeaponFire();
/// A projectile object without a family of its own hands its instance messages to its
/// projectile component.
void RouteObjectMessagesToProjectile(Instance& projectile);

}  // namespace zyn
