#pragma once
// What the first player holds, kept by a checkpoint and given back by its restore. The items
// themselves keep no saved record, so a restart births them again at their placements: the
// checkpoint writes her inventory (its slots' objects with their weapons' loaded rounds, the
// selected slot, her ammunition) into the game information, and the restore, once the level's
// instances are back, takes each item into her hands again as the level start took it (a
// weapon into her hands, a gear item held, a grapple with its rope), grants her a new one
// where none lies loose, and gives her ammunition back.
//
//   zyn::WritePlayerInventory(info);           // the checkpoint's game information
//   zyn::RetakePlayerInventory(info);          // the restore, after the level's births

#include <cstdint>

namespace zyn {

/// Writes player 0's inventory into the game information's inventory block (kGameInfoPlayerInventory);
/// the block is left empty (owner 0) without a player or an inventory.
void WritePlayerInventory(uint8_t* gameInfo);

/// Gives player 0 back what the game information's inventory block says she held; answers the
/// slots she holds again. Nothing for an empty block, a block of another character's object,
/// or one whose counts do not check (logged).
uint32_t RetakePlayerInventory(const uint8_t* gameInfo);

}  // namespace zyn
