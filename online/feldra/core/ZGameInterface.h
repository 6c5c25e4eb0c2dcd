#pragma once
// The one object through which the library asks the game and the platform about itself:
// build, platform and machine, the run's session id, the game's name, version, language
// and clock, the player's region and public address. The library's client owns it;
// Feldra::Initialize initialises it with the service root URL, and the service thread
// ends it as it stops. Its answers may be asked from any library thread.
//
//   int32_t result = gameInterface.Initialize(rootUrl);   // 0: ready
//   const char* session = gameInterface.GetSessionId();

#include <atomic>
#include <cstdint>
#include <mutex>

#include "online/feldra/core/ZAuthTicket.h"
#include "online/feldra/core/ZObject.h"
#include "online/feldra/core/ZPlayerAccount.h"
#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class ZGameInterface : public ZObject {
 public:
  /// Readies the network side for the root URL and enables the authentication ticket:
  /// 0 when ready; kResultNotInitialized when there is no root URL (no service domain is
  /// configured), and then nothing starts.
  int32_t Initialize(const char* rootUrl);
  /// The library's last step: ends what Initialize started.
  int32_t Shutdown();
  bool IsNetworkReady() const { return networkReady_.load(); }
  /// The interface's share of each service-thread tick; this game has none.
  void Tick() {}

  const char* GetBuildTag() const;
  const char* GetHostPlatform() const;
  const char* GetTargetPlatform() const;
  const char* GetGameVersion() const;
  /// The computer's name, "Unknown" when the system gives none; asked once per process.
  const char* GetMachineName() const;
  /// The first wired or wireless adapter's address as "XX-XX-XX-XX-XX-XX", upper-case,
  /// all zero without one; asked once per process.
  const char* GetHardwareAddress() const;
  /// The two-letter name of the services' fixed region.
  const char* GetRegion() const;
  /// A version-1 UUID's text, made on the first call: the same for the whole run.
  const char* GetSessionId() const;
  /// The game's name from its hooks; empty without one.
  const char* GetGameName() const;
  /// The address the services saw the player at, "1.2.3.4" until they told it.
  ZString GetClientAddress();
  /// Keeps the first address given; later ones are ignored.
  void SetClientAddress(const char* address);
  /// The game's millisecond clock.
  uint32_t GetGameTime() const;
  /// The two-letter code of a game language number; "en" for an unknown one.
  static const char* GetLanguageCode(int32_t gameLanguage);
  /// The code of the game's current text language.
  const char* GetCurrentLanguageCode() const;

  /// Asks the store for the user's encrypted ticket; the completion hears the answer on
  /// the thread that runs the store's callbacks. `state` becomes requested, or none when
  /// there is no store to ask.
  void RequestAppTicket(int32_t* state, const ZTicketCompletion& completion);

  // The store's user and friends, for the player accounts (false, 0 or empty without a store).
  static bool IsUserLoggedOn();
  /// The signed-in user's id as unsigned decimal text and true; empty and false without a valid id.
  static bool GetStoreUserIdText(ZString* text);
  /// Friends under the relations the services count (flags 0x8E).
  static int32_t GetFriendCount();
  /// Fills `count` records from the first index; false, filling nothing, when out of range.
  static bool GetFriends(IPlayerAccount::ZUserInfo* friends, int32_t firstIndex, int32_t count);
  /// The user's own record: persona name, id, a friend and online.
  static bool GetCurrentUserInfo(IPlayerAccount::ZUserInfo* info);

 private:
  std::atomic<bool> networkReady_{false};
  std::mutex clientAddressLock_;
  ZString clientAddress_;  // null until the services told it
};

}  // namespace Feldra
