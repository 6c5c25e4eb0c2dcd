#pragma once
// What an instance made by a spawner keeps of the spawner's intro: the placement and the
// birth parameters of the spawner's intro component, taken at its birth. An instance whose
// saved data names its spawner's intro id takes them again when it is restored.
//
//   const zyn::SpawnerIntro intro = zyn::IntroOfSpawner(*spawner);   // a spawn birth
//   zyn::LinkIntroToSpawner(crate, savedSpawnerIntroId);              // a restore
//
// Main thread only.

#include <cstdint>

namespace zyn {

class Instance;
struct IntroPlacement;

/// A spawner's intro, as an instance it spawns takes it.
struct SpawnerIntro {
  const IntroPlacement* placement = nullptr;
  const void* birthParams = nullptr;
};

/// The placement and birth parameters of the spawner's intro component (none without one).
SpawnerIntro IntroOfSpawner(const Instance& spawner);

/// Links the instance's intro to the intro of `spawnerIntroId`: the live spawner's intro as a
/// spawn birth takes it, else the birth parameters of the spawner's placement record in a
/// loaded unit. False, and nothing changed, when neither is found or the instance has no
/// intro component.
bool LinkIntroToSpawner(Instance& instance, uint32_t spawnerIntroId);

}  // namespace zyn
