#pragma once
// The downloadable-content manager: the availability test that game data uses everywhere
// (a pack given as a hexadecimal mask with one bit, and features as a hexadecimal mask or
// a word), the pack data objects of the mounted packs ("GlobalDLC_PACK<n>_data") and the
// tables they replace. The platform system (DlcSystem.h) mounts the packs; the manager is
// created right after the game archives and updated each frame.
//
//   zyn::CreateDLCManager();                       // start-up, after MountGameArchives
//   zyn::GetDLCManager().Update();                 // each frame: the first runs the mount pass
//   bool shown = zyn::GetDLCManager().IsContentAvailable("8", "0");   // pack 4 mounted?
//   uint32_t achievements = zyn::GetDLCManager().GetTableObject(zyn::kContentDataProgression);
//   zyn::DestroyDLCManager();                      // shutdown
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/resource/ResolveLoader.h"

namespace zyn {

class DLCSystemW32;

/// Kinds of data a content pack may supply: the outfit, achievement (progression) and
/// multiplayer-loadout tables.
inline constexpr uint32_t kContentDataOutfits = 0;
inline constexpr uint32_t kContentDataProgression = 1;
inline constexpr uint32_t kContentDataMultiplayerLoadout = 2;

/// The words of a pack data block the manager reads, by offset.
struct GlobalDLCData {
  static constexpr uint32_t kLoadoutTableOffset = 40;
  static constexpr uint32_t kAchievementTableOffset = 42;
  static constexpr uint32_t kOutfitTableOffset = 44;
  static constexpr uint32_t kGameModeOffset = 48;
  /// The game-mode table of the pack's maps, as in the game-flow record.
  static constexpr uint32_t kGameModeTableOffset = 8;
  /// A shorter block holds none of the words.
  static constexpr uint32_t kMinimumSize = 52;
  /// The game mode that stands for every mode.
  static constexpr int32_t kEveryMode = 13;
};

/// A loaded pack data object: its pack, its data block and the block's game-mode table.
struct ContentPack {
  uint8_t id = 0;
  const void* gameModeTable = nullptr;
  const uint8_t* data = nullptr;  ///< the GlobalDLCData block (at least 52 bytes), or null
};

class DLCManager {
 public:
  /// The game's reload of its object lists and of the tables packs may replace.
  using ContentDataReload = void (*)();

  /// Installs the reload; returns the previous one (null: none).
  ContentDataReload SetContentDataReload(ContentDataReload reload) {
    const ContentDataReload previous = reload_;
    reload_ = reload;
    return previous;
  }
  /// Runs the installed reload (the tables now follow the loaded pack data).
  void FinishMountPass() const {
    if (reload_ != nullptr) reload_();
  }

  /// The platform system's step (the mount pass while it has not run); then, once every
  /// requested pack data object is in, the tables reload.
  void Update();

  /// Pack text: a hexadecimal mask with at most one bit (empty: none); features text: a
  /// hexadecimal mask. False for a missing or malformed text or a mask of several packs.
  bool IsContentAvailable(const char* packText, const char* featureText) const;
  /// The same with the features as a word; here a missing pack text is the game's own
  /// content (records keep none for it).
  bool IsContentAvailable(const char* packText, uint32_t features) const;
  /// No pack and no features: true; no pack with features: false; else the pack must be
  /// mounted and, with features, share one with the pack's.
  bool IsPackMountedWithFeatures(int32_t packIndex, uint32_t features) const;
  /// Whether the text is a well-formed hexadecimal number other than 0.
  static bool IsNonZeroHexMask(const char* text);
  /// Leading white space, a sign and "0x" accepted; nothing may follow. Empty reads as 0.
  static bool ParseHexMask(const char* text, uint32_t* value);
  /// 0 gives 0; a single bit k gives k + 1; anything else -1.
  static int32_t PackIndexFromMask(uint32_t mask);

  /// Bit (pack - 1) for each mounted pack.
  uint32_t GetMountedMask() const;
  /// The mounted packs less those whose data applies to another mode than `mode` (13: every
  /// mode), and less those the current profile has switched off.
  uint32_t GetAvailablePacksForMode(int32_t mode) const;
  /// The table object of the kind from the highest pack naming one, else the game's default
  /// object ("globaloutfits", "GlobalAchievements", "globalmultiplayerloadout"); 0 when the
  /// object list lacks it or for another kind.
  uint32_t GetTableObject(uint32_t kind) const;
  uint32_t GetDataObjectId(uint32_t kind) const { return GetTableObject(kind); }

  /// Loads the pack data object of every mounted pack that the object list names.
  void RequestPackData();
  /// Releases them and empties the list.
  void ReleasePackData();
  /// The object loader's completion: the default handling, then the pack joins the list.
  static void OnPackDataObjectLoaded(void* primaryData, uintptr_t packIndex, uintptr_t objectId, ResolveObject* object);
  /// Appends a loaded pack (a block shorter than 52 bytes is logged and left out).
  void AddPackData(uint8_t packIndex, const uint8_t* block, uint32_t size);

  /// The loaded pack data objects in load order.
  const std::vector<ContentPack>& GetPacks() const { return packs_; }
  /// Appends a pack to the list as it stands (tests, and the pack data loads).
  void AddPack(const ContentPack& pack) { packs_.push_back(pack); }
  void ClearPacks() { packs_.clear(); }
  int32_t GetRequestedCount() const { return requested_; }
  bool IsLoaded() const { return loaded_; }
  void SetLoaded() { loaded_ = true; }

  /// The content state a network level load checks: 1 while content the session needs is
  /// missing (the load then stops), 0 otherwise.
  int32_t GetContentState() const { return contentState; }
  DLCSystemW32* GetSystem() const { return system_; }

  int32_t contentState = 0;

 private:
  friend void CreateDLCManager();
  friend void DestroyDLCManager();

  DLCSystemW32* system_ = nullptr;
  std::vector<ContentPack> packs_;
  int32_t requested_ = 0;
  int32_t arrived_ = 0;  ///< pack data completions since the request
  bool loaded_ = false;
  ContentDataReload reload_ = nullptr;
};

/// Creates the platform system (once): from then on the game reads through its file system.
void CreateDLCManager();
/// Unmounts every pack and frees the system.
void DestroyDLCManager();
/// Whether CreateDLCManager has run (and DestroyDLCManager not since).
bool HasDLCManager();
/// Logs "[DLC] mounted 0x<mask>, pack data <count>, tables <outfits>/<achievements>/<loadouts>".
void LogDLCSummary();
/// The game's one manager; without CreateDLCManager nothing is mounted.
DLCManager& GetDLCManager();

}  // namespace zyn
