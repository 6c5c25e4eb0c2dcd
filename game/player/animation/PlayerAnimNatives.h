#pragma once
// The player's natives of the animation programs (table 1 of the programs' native tables):
// 103 entries in the order the animation data calls them, gaps and duplicates included.
// Nearly all are tests or read-outs of her traversal, contact, inventory and stick state; a
// few store a value or set a flag. A native on a layer whose owner has no Player pops what it
// pops and pushes its neutral answer (false, 0 or 0.0).
//
//   zyn::InstallPlayerAnimNatives();   // once, with the player family

#include <cstdint>

namespace zyn {

/// Entries of the player's table.
inline constexpr uint32_t kPlayerAnimNativeCount = 103;

/// Installs the table as the programs' table 1.
void InstallPlayerAnimNatives();
/// Natives of the table called so far (the level's log).
uint32_t PlayerAnimNativesCalled();

}  // namespace zyn
