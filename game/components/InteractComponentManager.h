#pragma once
// The interact components' manager: its Init creates the interact event listener and a
// 200-entry profile table (the array itself is built with the game's component arrays).
// Gameplay components are not built yet: the least manager keeps the table's size.
//
//   zyn::InteractComponentManager::Init();      // object-model set-up

#include <cstdint>

namespace zyn {

class InteractComponentManager {
 public:
  static constexpr uint32_t kProfileEntries = 200;
  /// Creates the profile table.
  static void Init();
  /// Entries of the profile table (0 before Init).
  static uint32_t ProfileEntries();
};

}  // namespace zyn
