#pragma once
// The NPC side's answer to homing projectiles: how an NPC its mover drives moves.
//
//   InstallNpcProjectileMotion();   // the game's start-up, once

/// Installs the NPC side's ProjectileNpcMotion.
void InstallNpcProjectileMotion();
