#pragma once
// The downloadable-content manager's content check, its pack list and its choice of data
// objects. The least slice so far: content without a name belongs to the game; named content
// is there once its pack is mounted; no pack supplies data objects, so each kind is the
// game's default object.
//
//   zyn::GetDLCManager().MarkContentMounted("vintrel");      // the mount pass
//   bool shown = zyn::GetDLCManager().IsContentAvailable(name, flag);
//   uint32_t progression = zyn::GetDLCManager().GetDataObjectId(zyn::kContentDataProgression);
//   zyn::GetDLCManager().SetContentDataReload(&ReloadContentData);   // the game, at its start
//   zyn::GetDLCManager().FinishMountPass();                  // the packs changed: data reloaded

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

/// Kinds of data a content pack may supply.
inline constexpr uint32_t kContentDataOutfits = 0;
inline constexpr uint32_t kContentDataProgression = 1;
inline constexpr uint32_t kContentDataMultiplayerLoadout = 2;

/// A mounted content pack: its id and its own game-mode table ({count, entries}, or null).
struct ContentPack {
  uint8_t id;
  const void* gameModeTable;
};

class DLCManager {
 public:
  /// The game's reload of its object lists and of the data packs may replace.
  using ContentDataReload = void (*)();

  /// Installs the reload a mount pass ends with; returns the previous one (null: none).
  ContentDataReload SetContentDataReload(ContentDataReload reload) {
    const ContentDataReload previous = reload_;
    reload_ = reload;
    return previous;
  }
  /// Ends a mount pass: the packs are in place, so the data each kind names may have changed
  /// and the game reloads it.
  void FinishMountPass() const {
    if (reload_ != nullptr) reload_();
  }
  /// The object id of the data of a kind: the default object's id in the object list (0 when
  /// the list does not name it, or for an unknown kind).
  uint32_t GetDataObjectId(uint32_t kind) const;
  /// The mounted packs in list order.
  const std::vector<ContentPack>& GetPacks() const { return packs_; }
  /// Appends a mounted pack to the list.
  void AddPack(const ContentPack& pack) { packs_.push_back(pack); }
  /// Empties the pack list.
  void ClearPacks() { packs_.clear(); }
  /// True when the content named `contentName` (null or empty: the game's own) is there.
  bool IsContentAvailable(const char* contentName, uint32_t contentFlag) const;
  /// Records that a mounted pack brings the content `contentName`.
  void MarkContentMounted(const char* contentName);
  /// Forgets every mounted content.
  void ClearMountedContent();
  /// The content state a network level load checks: 1 while content the session needs
  /// is missing (the load then stops), 0 otherwise.
  int32_t GetContentState() const { return contentState; }

  int32_t contentState = 0;

 private:
  std::vector<std::string> mounted_;
  std::vector<ContentPack> packs_;
  ContentDataReload reload_ = nullptr;
};

/// The game's one manager.
DLCManager& GetDLCManager();

}  // namespace zyn
