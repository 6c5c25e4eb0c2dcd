#include "online/feldra/core/ZGameInterface.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZGameHooks.h"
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

}  // namespace

int32_t ZGameInterface::Initialize(const char* rootUrl) {
  const bool ready = rootUrl && rootUrl[0] != '\0';
  networkReady_.store(ready);
  return ready ? kResultOk : kResultNotInitialized;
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

}  // namespace Feldra
