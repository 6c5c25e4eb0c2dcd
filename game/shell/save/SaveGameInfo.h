#pragma once
// The game information entry (type 7) of a saved-state record: the fields the save
// system reads and writes, by byte offset from the entry's start (header included).
// The rest of the entry belongs to the player and progression code.
//
//   uint8_t* info = record->FindEntryOfType(zyn::kSaveEntryGameInfo);
//   zyn::StoreSaveU16(info, zyn::kGameInfoVersion, zyn::kSaveGameInfoVersion);

#include <cstdint>

namespace zyn {

/// Bytes of the entry, header included.
constexpr uint32_t kSaveGameInfoSize = 31960;
/// The only version a load accepts.
constexpr uint16_t kSaveGameInfoVersion = 3116;

/// Offsets within the entry.
enum : uint32_t {
  kGameInfoFlags = 8,                  // u16; bit 1 pad vibration, 0x20 restart, 0x40 the save flag
  kGameInfoVersion = 10,               // u16
  kGameInfoSpawnRecord = 16,           // 136 bytes; starts with the checkpoint name
  kGameInfoCheckpointValueB = 144,     // u32, also the key of the unit list to apply
  kGameInfoCheckpointValueA = 148,     // u32
  kGameInfoGameWideWord = 156,         // u32
  kGameInfoPlayTime = 160,             // u32 seconds
  kGameInfoDate = 192,                 // the date block of the last save
  kGameInfoU16At240 = 240,             // u16, 0 after a capture
  kGameInfoSaveSlot = 243,             // uint8, slot of a flagged game save
  kGameInfoOptionByte = 244,           // uint8, game option 16
  kGameInfoOptionFlags = 245,          // four uint8 flags, game options 11 to 14
  kGameInfoLanguage = 250,             // u16
  kGameInfoKeptAcrossRestore = 252,    // u16 kept through a restore
  kGameInfoControlScheme = 254,        // u16, game option 18
  kGameInfoScale = 260,                // f32, 2.0 after reset
  kGameInfoGlobalFlags = 272,          // u32; bit 0 global variable 17 non-zero
  kGameInfoPersistentValues = 276,     // ten u16
  kGameInfoSoundVolumes = 364,         // three u32 sound-group volumes (0..128)
  kGameInfoSoundValues = 376,          // two u32
  kGameInfoOptionWord10 = 384,         // i32, game option 10
  kGameInfoOptionWord32 = 388,         // i32, game option 32
  kGameInfoPlayerInventory = 512,      // the first player's inventory (kPlayerInventoryBytes)
};

/// The first player's inventory block in the part of the entry that belongs to the player code:
/// u32 her object id (0: no inventory kept), five u32 zero, then from +24 the saved inventory
/// record's slots, ammunition and listener (the inventory's own save layout).
constexpr uint32_t kPlayerInventoryBytes = 952;
constexpr uint32_t kPlayerInventoryOwnerAt = 0;
static_assert(kGameInfoPlayerInventory > kGameInfoOptionWord32 + 4 &&
                  kGameInfoPlayerInventory + kPlayerInventoryBytes <= kSaveGameInfoSize,
              "the inventory block lies past the named fields, inside the entry");

constexpr uint32_t kSpawnRecordBytes = 136;
/// Room for the checkpoint name at the start of the spawn record, terminator included.
constexpr uint32_t kCheckpointNameBytes = kGameInfoCheckpointValueB - kGameInfoSpawnRecord;
constexpr uint32_t kPersistentValueCount = 10;
constexpr uint16_t kGameInfoVibrationBit = 1 << 1;
constexpr uint16_t kGameInfoSaveFlag64 = 0x40;
/// A level restart waits (set by gameplay, read by the frame and the level load).
constexpr uint16_t kGameInfoRestartFlag = 0x20;

}  // namespace zyn
