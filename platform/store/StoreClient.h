#pragma once
// The store client as the shell uses it: started and stopped with the program, asked for
// the game language and the player's country, given a comment and asked for a crash
// dump, and run once a frame so that its callbacks arrive on the main thread.
//
//   platform::StoreClient::Init();
//   int32_t overlay = platform::StoreClient::RegisterOverlayListener(&OnOverlay, user);
//   platform::StoreClient::RunCallbacks();      // each frame, main thread
//   platform::StoreClient::Shutdown();
//
// The local store: the language comes from "VALLORN_STORE_LANGUAGE" (default "english"),
// the country from "VALLORN_STORE_COUNTRY" (default "US"); the overlay is never shown
// unless a test shows it. Dumps go nowhere: the crash report is the log's summary.
// The user id is a stable 64-bit number from "VALLORN_STORE_USER_ID" (default 1); the
// user's achievements are kept by name in "achievements-<id>.txt" of the store folder
// ("VALLORN_STORE_FOLDER", default "<runtime folder>/vallorn-store/") and the user's integer
// statistics ("stat_score") as "<name> <value>" lines in "stats-<id>.txt", both written on
// StoreStats. Init puts the user's leaderboards in force (GetStoreLeaderboards: board files of
// the store folder), Shutdown takes them out again.

#include <cstdint>
#include <string>

namespace platform {

class StoreClient {
 public:
  /// Called with the overlay's new state.
  using OverlayListener = void (*)(bool shown, void* user);

  /// Starts the client; false when no store is running (the game goes on without it).
  static bool Init();
  /// Stops the client.
  static void Shutdown();
  /// True between Init and Shutdown.
  static bool IsRunning();
  /// Opens the user's lobbies and peer packets in the store folder and puts them in force
  /// (GetStoreNetworking); the port its packets arrive on, 0 when that failed (the game
  /// then plays without store sessions).
  static uint16_t StartNetworking();
  /// Takes the user's lobbies and packets out of force and closes them.
  static void StopNetworking();
  /// Delivers pending callbacks (overlay changes, then those of the store networking and
  /// of the leaderboards in force) on the calling thread.
  static void RunCallbacks();

  /// The store's game language name ("english", "brazilian", "koreana" ...), or null when
  /// the store has no applications interface.
  static const char* GetCurrentGameLanguage();
  /// The two-letter country code of the player's address ("US"); empty when unknown.
  static const char* GetIPCountry();

  /// Registers the overlay listener (one at a time); null removes it.
  static void SetOverlayListener(OverlayListener listener, void* user);
  /// Queues an overlay change, delivered by the next RunCallbacks (tests).
  static void QueueOverlayChange(bool shown);

  /// The store's events: the client reached its servers again, or lost them, or a friend's
  /// persona changed.
  static constexpr int32_t kServersConnected = 101;
  static constexpr int32_t kServersDisconnected = 103;
  /// A friend's persona changed (a friend came or went online); the local store has no
  /// friends of its own, so only tests queue it.
  static constexpr int32_t kPersonaStateChange = 304;
  /// Called with the event and the listener's user word.
  using EventListener = void (*)(int32_t event, void* user);
  /// Adds a listener of the store's events (kept across Shutdown); the same pair once.
  static void AddEventListener(EventListener listener, void* user);
  static void RemoveEventListener(EventListener listener, void* user);
  /// Queues an event, delivered in order by the next RunCallbacks (tests).
  static void QueueEvent(int32_t event);

  /// Downloadable content finished installing (the store's callback 1005), with the
  /// content's application id.
  static constexpr int32_t kContentInstalled = 1005;
  using ContentInstalledListener = void (*)(uint32_t applicationId, void* user);
  /// Registers the content-installed listener (one at a time); null removes it.
  static void SetContentInstalledListener(ContentInstalledListener listener, void* user);
  /// Queues a content-installed notification, delivered by the next RunCallbacks (tests).
  static void QueueContentInstalled(uint32_t applicationId);
  /// The running game's application id.
  static uint32_t GetAppId();
  /// Opens the overlay on the store page of an application; recorded only (dialog "store").
  static void ActivateOverlayToStore(uint32_t applicationId, int32_t flag);

  /// The store folder that the processes of one machine share, ending in '/', made when
  /// missing; "" when there is none.
  static std::string GetStoreFolder();
  /// The signed-in user's 64-bit store id; 0 while the client is not running.
  static uint64_t GetUserId();
  /// Marks an achievement of the user as achieved (kept by StoreStats); false when not running.
  static bool SetAchievement(const char* name);
  /// Writes the user's achievements to the store folder; false when that fails.
  static bool StoreStats();
  /// Whether the user has the achievement; false when the client cannot answer.
  static bool GetAchievement(const char* name, bool* achieved);
  /// The user's integer statistic (0 until first set); false when the client cannot answer.
  static bool GetStat(const char* name, int32_t* value);
  /// Sets the statistic, kept by StoreStats; false when not running or for a name that
  /// cannot be kept (empty, overlong, with blanks or line breaks).
  static bool SetStat(const char* name, int32_t value);
  /// Opens the overlay on a dialog for a user ("steamid": the user's page); logged only.
  static void ActivateOverlayToUser(const char* dialog, uint64_t userId);
  /// Opens the overlay's invitation dialog ("LobbyInvite") for the lobby; recorded only.
  static void ActivateOverlayInviteDialog(uint64_t lobby);
  /// The last overlay request, for tests: its dialog ("" when none) and user id (the lobby
  /// of an invitation dialog).
  static const char* GetLastOverlayDialog();
  static uint64_t GetLastOverlayUser();

  /// Sets the comment stored with a crash dump. Async-signal-safe.
  static void SetMiniDumpComment(const char* comment);
  /// The comment last set.
  static const char* GetMiniDumpComment();
  /// Asks for a crash dump of the exception. Async-signal-safe; the local store keeps none.
  static void WriteMiniDump(uint32_t exceptionCode, const void* exceptionInfo, uint32_t buildId);
};

}  // namespace platform
