#pragma once
// The main menu: continue or start the single-player game (through the save slots), or go to
// multiplayer, extras, options, the store overlay, the publisher's hub and videos, the
// benchmark, or quit. It shows the newest save's place, the store counts and a news ticker
// (the infocast) and tidies the profile's multiplayer character choices on every entry.
//
//   items: 0 continue, 1 new game, 2 multiplayer, 3 extras, 4 options, 5 achievements,
//          6 downloadable content, 7 publisher hub, 8 publisher videos, 9 benchmark, 10 quit

#include <cstddef>
#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/UiOnlineServices.h"

namespace zyn {

class UiMenuStateMainMenu final : public UiMenuStateGeneric, public InfocastListener {
 public:
  /// The ticker text's room, its terminating zero included.
  static constexpr uint32_t kInfocastBytes = 1024;
  enum Item : int32_t {
    kContinue, kNewGame, kMultiplayer, kExtras, kOptions, kAchievements, kDownloadableContent, kPublisherHub,
    kPublisherVideos, kBenchmark, kQuit, kItemCount
  };

  /// Listens to the store's persona changes for its whole life.
  UiMenuStateMainMenu(int32_t id, int32_t movieNumber, const char* panelClip);
  ~UiMenuStateMainMenu() override;

  void OnAccept(int32_t value) override;
  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  /// A change of the store log-on or the online connection asks for the infocast anew.
  void Update(float seconds) override;
  bool OnExit(int32_t from, int32_t to) override;
  /// "SetMenuData": the achievements, content entries, friends online, whether a save exists and
  /// the newest save's place; then continue is offered only with a save.
  void OnSaveOperationDone() override;
  void PlayMenuSound(int32_t kind) override;
  /// A disabled item (continue without a save, the publisher videos) is skipped by the keys and
  /// refuses the mouse and accept, whatever the panel answers of it.
  bool IsNavItemAccessible(int32_t index) override;

  /// Asks the online layer for the shared infocast (never in Arabic).
  void RequestInfocast(bool force);
  void OnInfocastResult(int32_t result, const char* const* entries, uint32_t count) override;
  /// A friend came or went online: the menu data is refreshed while the panel is there.
  void OnPersonaStateChange();
  /// Resets the profile's team characters whose content is not there to the teams' defaults.
  void RepairMultiplayerSelections();
  /// Tells the player once of each downloadable-content entry that has become available; the
  /// last notice's closing saves the profile.
  void AnnounceNewContent();

  char infocastText[kInfocastBytes] = {};
  bool hasSaveGame = false;
  bool panelReady = false;
  bool storeLoggedOn = true;
  bool onlineConnected = true;

 private:
  /// The newest numbered save wins the menu's text and becomes the profile's slot.
  void SendMenuData();
  void EnableItem(int32_t item, bool enabled);
  /// After a move by the code: on past disabled items the same way; back to `before` when
  /// every other item is disabled or the move holds at the list's end. True when it moved.
  bool SkipDisabledItems(int32_t code, bool repeat, int32_t before);
  /// The "MenuState" line of a moved highlight, as every list screen writes it.
  void LogHighlight() const;
  /// Queues a message of the caption key for the active user.
  void ShowMessage(const char* key);
  /// True when the content entry is available and not yet announced.
  bool IsNewContent(uint32_t entry) const;
  void OnContentNoticeClosed(int answer, int user);
  /// The store's events: a persona change reaches OnPersonaStateChange.
  static void OnStoreEvent(int32_t event, void* user);

  Callback2P<UiMenuStateMainMenu, void, int, int> noticeCallback_;
  bool itemDisabled_[kItemCount] = {};
};

/// The checks the main menu and the publisher hub make before an online item: signed in, the
/// online service there, and a usable network session with the store and the online service
/// connected. Each refusal shows its message (report), and the item is not taken.
bool RequireSignedIn(UiMenuStateBase& screen, bool report);
bool RequireOnlineService(UiMenuStateBase& screen);
bool RequireNetworkSession(UiMenuStateBase& screen, bool report);

/// Queues the caption key's text as a message for the active user.
void ShowMenuMessage(UiMenuStateBase& screen, const char* key);
/// Queues a text as a message for the active user; `closed` (optional) hears its closing.
void QueueMenuMessage(const char* text, CallbackBase2P<void, int, int>* closed);
/// The id AddMenuPrompt answers when no prompt was queued.
inline constexpr int32_t kNoMenuPrompt = -1;
/// Queues a yes-or-no prompt of the text for the first user; `answer` hears (answer, user).
/// The prompt's id, by which it can be taken away again; kNoMenuPrompt when there is no
/// notification display to show it (no answer will come).
int32_t AddMenuPrompt(const char* text, CallbackBase2P<void, int, int>& answer);
/// AddMenuPrompt, true when the prompt was queued.
bool ShowMenuPrompt(const char* text, CallbackBase2P<void, int, int>& answer);
/// Takes the prompt of the id away, shown or waiting; nothing for kNoMenuPrompt.
void RemoveMenuPrompt(int32_t id);
/// Joins the infocast's entries with the separator into `out` (room bytes, always ended); the
/// first entry that does not fit ends the text.
void JoinInfocastEntries(const char* const* entries, uint32_t count, const char* separator, char* out, size_t room);

}  // namespace zyn
