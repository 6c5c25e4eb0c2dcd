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

#include <cstdint>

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
  /// Delivers pending callbacks (overlay changes) on the calling thread.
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

  /// Sets the comment stored with a crash dump. Async-signal-safe.
  static void SetMiniDumpComment(const char* comment);
  /// The comment last set.
  static const char* GetMiniDumpComment();
  /// Asks for a crash dump of the exception. Async-signal-safe; the local store keeps none.
  static void WriteMiniDump(uint32_t exceptionCode, const void* exceptionInfo, uint32_t buildId);
};

}  // namespace platform
