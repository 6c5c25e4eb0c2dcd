#include "online/feldra/core/ZGameInterface.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ServiceErrorHook.h"
#include "online/feldra/core/ZGameHooks.h"
#include "online/feldra/data/Base64.h"
#include "platform/store/StoreAppTicket.h"
#include "platform/store/StoreClient.h"
#include "platform/store/StoreFriends.h"
#include "online/feldra/net/NetworkAdapters.h"
#include "online/feldra/net/ZUuid.h"

namespace Feldra {
namespace {

constexpr char kBuildTag[] = "y@2013-05-14T15:46:41.610Z@KOLVBUILD-v4";
constexpr char kHostPlatform[] = "Windows";
constexpr char kTargetPlatform[] = "win32_gm";
constexpr char kGameVersion[] = "1.0";
constexpr char kUnknownMachine[] = "Unknown";
constexpr char kUnknownClientAddress[] = "1.2.3.4";
// The services' region is one fixed geographical location (the United States), the same
// for every player, not the player's own.
constexpr char kRegion[] = "US";
constexpr char kDefaultLanguageCode[] = "en";
constexpr uint32_t kSessionUuidVersion = 1;
constexpr size_t kMachineNameSize = 100;
constexpr size_t kHardwareAddressSize = 18;

// The game's language numbers in order: english, french, german, italian, spanish,
// japanese, portuguese, polish, ukenglish, russian, czech, dutch, hungarian, arabic,
// korean, chinese. British English has a code of its own.
constexpr const char* kLanguageCodes[] = {"en", "fr", "de", "it", "es", "ja", "pt", "pl",
                                          "uk", "ru", "cs", "nl", "hu", "ar", "ko", "zh"};
constexpr int32_t kLanguageCount = static_cast<int32_t>(sizeof(kLanguageCodes) / sizeof(kLanguageCodes[0]));

constexpr uint32_t kTicketCapacity = 1024;
constexpr int32_t kStoreProvider = 1;
// The relations counted as friends: requested either way, direct and clan members.
constexpr uint32_t kFriendFlags = 0x8E;

// The completion of the ticket request in flight; one for the process, as the store's is.
std::mutex ticketCompletionLock;
ZTicketCompletion ticketCompletion;

/// The store's answer, on the thread running its callbacks: the ticket's bytes as base64
/// with the user's id, or the empty record when the store failed.
void OnAppTicket(bool ioFailure, int32_t result, void*) {
  ZTicketCompletion completion;
  {
    std::lock_guard<std::mutex> guard(ticketCompletionLock);
    completion = ticketCompletion;
  }
  ZTicketRecord ticket{ZString(""), ZString(""), 0, 0};
  int32_t state = ZAuthTicket::kNone;
  uint8_t bytes[kTicketCapacity] = {};
  uint32_t size = 0;
  if (!ioFailure && result == platform::StoreAppTicket::kResultOk && platform::StoreClient::IsRunning() &&
      platform::StoreAppTicket::Get(bytes, sizeof(bytes), &size)) {
    const uint64_t userId = platform::StoreClient::GetUserId();
    ticket.ticketData = Base64Encode(bytes, size);
    ticket.userId = userId ? ZString::FromUInt64(userId) : ZString("");
    ticket.provider = kStoreProvider;
    ticket.ticketSize = static_cast<int32_t>(size);
    state = ZAuthTicket::kHeld;
  }
  // The ticket's bytes are a credential: none stays behind on the stack.
  std::memset(bytes, 0, sizeof(bytes));
  completion(state, ticket);
}

}  // namespace

int32_t ZGameInterface::Initialize(const char* rootUrl) {
  const bool ready = rootUrl && rootUrl[0] != '\0';
  networkReady_.store(ready);
  if (!ready) return kResultNotInitialized;
  if (ZAuthTicket* ticket = ZAuthTicket::Get()) ticket->SetEnabled(true);
  RouteLibraryErrorsToServiceHook();
  return kResultOk;
}

int32_t ZGameInterface::Shutdown() {
  networkReady_.store(false);
  return kResultOk;
}

const char* ZGameInterface::GetBuildTag() const { return kBuildTag; }
const char* ZGameInterface::GetHostPlatform() const { return kHostPlatform; }
const char* ZGameInterface::GetTargetPlatform() const { return kTargetPlatform; }
const char* ZGameInterface::GetGameVersion() const { return kGameVersion; }
const char* ZGameInterface::GetRegion() const { return kRegion; }

const char* ZGameInterface::GetMachineName() const {
  static char name[kMachineNameSize];
  static std::once_flag once;
  std::call_once(once, [] {
    if (gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0') std::snprintf(name, sizeof(name), "%s", kUnknownMachine);
    name[sizeof(name) - 1] = '\0';
  });
  return name;
}

const char* ZGameInterface::GetHardwareAddress() const {
  static char text[kHardwareAddressSize];
  static std::once_flag once;
  std::call_once(once, [] {
    NetworkAdapterRecord adapter;
    const bool found = GetNetworkAdapters(&adapter, 1) == 1;
    const std::array<uint8_t, 6> bytes = found ? adapter.hardwareAddress : std::array<uint8_t, 6>{};
    std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                  bytes[5]);
  });
  return text;
}

const char* ZGameInterface::GetSessionId() const {
  static char text[ZUuid::kTextSize];
  static std::once_flag once;
  std::call_once(once, [] { ZUuid(kSessionUuidVersion).FormatText(text); });
  return text;
}

const char* ZGameInterface::GetGameName() const {
  const ZGameHooks hooks = GetGameHooks();
  const char* name = hooks.gameName ? hooks.gameName() : nullptr;
  return name ? name : "";
}

ZString ZGameInterface::GetClientAddress() {
  std::lock_guard<std::mutex> guard(clientAddressLock_);
  return clientAddress_.IsNull() ? ZString(kUnknownClientAddress) : clientAddress_;
}

void ZGameInterface::SetClientAddress(const char* address) {
  if (!address) return;
  std::lock_guard<std::mutex> guard(clientAddressLock_);
  if (clientAddress_.IsNull()) clientAddress_ = ZString(address);
}

uint32_t ZGameInterface::GetGameTime() const {
  const ZGameHooks hooks = GetGameHooks();
  return hooks.gameTime ? hooks.gameTime() : 0;
}

const char* ZGameInterface::GetLanguageCode(int32_t gameLanguage) {
  return gameLanguage >= 0 && gameLanguage < kLanguageCount ? kLanguageCodes[gameLanguage] : kDefaultLanguageCode;
}

const char* ZGameInterface::GetCurrentLanguageCode() const {
  const ZGameHooks hooks = GetGameHooks();
  return GetLanguageCode(hooks.textLanguage ? hooks.textLanguage() : 0);
}

void ZGameInterface::RequestAppTicket(int32_t* state, const ZTicketCompletion& completion) {
  {
    std::lock_guard<std::mutex> guard(ticketCompletionLock);
    ticketCompletion = completion;
  }
  if (!platform::StoreClient::IsRunning()) {
    if (state) *state = ZAuthTicket::kNone;
    return;
  }
  // The ticket is made over the user's id, so it cannot be replayed for another user.
  const uint64_t userId = platform::StoreClient::GetUserId();
  const uint64_t call = platform::StoreAppTicket::Request(&userId, sizeof(userId), &OnAppTicket, nullptr);
  if (state) *state = call ? ZAuthTicket::kRequested : ZAuthTicket::kNone;
}

bool ZGameInterface::IsUserLoggedOn() { return platform::StoreFriends::IsLoggedOn(); }

bool ZGameInterface::GetStoreUserIdText(ZString* text) {
  const uint64_t id = platform::StoreClient::IsRunning() ? platform::StoreClient::GetUserId() : 0;
  if (text) *text = id ? ZString::FromUInt64(id) : ZString("");
  return id != 0;
}

int32_t ZGameInterface::GetFriendCount() { return platform::StoreFriends::GetFriendCount(kFriendFlags); }

bool ZGameInterface::GetFriends(IPlayerAccount::ZUserInfo* friends, int32_t firstIndex, int32_t count) {
  if (!platform::StoreClient::IsRunning() || !friends || firstIndex < 0 || count < 0) return false;
  if (static_cast<int64_t>(GetFriendCount()) < static_cast<int64_t>(firstIndex) + count) return false;
  for (int32_t i = 0; i < count; ++i) {
    const uint64_t id = platform::StoreFriends::GetFriendByIndex(firstIndex + i, kFriendFlags);
    IPlayerAccount::ZUserInfo& info = friends[i];
    info.name = ZString(platform::StoreFriends::GetFriendPersonaName(id));
    info.userId = ZString::FromInt64(static_cast<int64_t>(id));
    info.isFriend = platform::StoreFriends::GetFriendRelationship(id) == platform::StoreFriends::kRelationshipFriend;
    info.online = platform::StoreFriends::GetFriendPersonaState(id) > 0;
  }
  return true;
}

bool ZGameInterface::GetCurrentUserInfo(IPlayerAccount::ZUserInfo* info) {
  if (!platform::StoreClient::IsRunning() || !info) return false;
  info->name = ZString(platform::StoreFriends::GetPersonaName());
  GetStoreUserIdText(&info->userId);
  info->isFriend = 1;
  info->online = 1;
  return true;
}

}  // namespace Feldra
