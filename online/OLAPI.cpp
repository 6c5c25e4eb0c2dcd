/*
 * Owns the online layer: it starts and stops the Feldra library, keeps a name, an account and a
 * sign-in state per user slot, and drives the web service client each frame. CreateOLAPI puts a
 * Windows layer in the service slot; its Initialise brings up the library, then the shared content
 * and data service, and signs in the active user. Update then runs the library, the client, the
 * sign-in listener and the shared content in that order. Before creation and after destruction,
 * GetOLAPI answers with a layer that was never initialised.
 */
#include "online/OLAPI.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/core/log/Log.h"
#include "engine/file/Language.h"
#include "engine/script/natives/online/OnlineObjects.h"
#include "online/OLAllocator.h"
#include "online/OLMetricsContext.h"
#include "online/OLSharedContent.h"
#include "online/OnlineShellHooks.h"
#include "online/feldra/core/EResult.h"
#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/Runtime.h"
#include "online/feldra/core/ServiceErrorHook.h"
#include "online/feldra/core/ZGameHooks.h"
#include "online/feldra/core/ZPlayerAccount.h"
#include "online/feldra/net/TlsRoots.h"
#include "platform/store/StoreClient.h"
#include "platform/store/StoreFriends.h"

namespace zyn {
namespace {

// The services' own server certificates trusted at every sign-in; none are built in, so
// the system store and the roots the program adds decide.
constexpr std::array<std::string_view, 0> kBuiltInServerCertificates{};

constexpr uint32_t kLongestUserText = OLAPI::kUserNameSize - 1;

// The library's error hook may run on any of its threads: it reaches the client through
// this word, set while a started layer lives.
std::atomic<OLWebServiceClient*> g_errorHookClient{nullptr};

void MarkServiceUnavailable(int32_t) {
  if (OLWebServiceClient* client = g_errorHookClient.load()) client->MarkUnavailable();
}

const char* EnvironmentNameOf(int32_t environment) {
  switch (environment) {
    case OLConfig::kDevelopment: return "dev";
    case OLConfig::kTest: return "test";
    default: return "game";
  }
}

const char* HookGameName() { return GetOLAPI().GetConfig().gameName; }
uint32_t HookGameTime() { return GetOnlineShellHooks().GameClockMilliseconds(); }
int32_t HookTextLanguage() { return GetCurrentLanguage(); }
void HookLogText(const char* text) { Log("%s", text); }

const OLConfig& DefaultConfig() {
  static const OLConfig config;
  return config;
}

OLAPI* g_createdLayer = nullptr;  // main thread only

// The slot's default: a layer never initialised, so no library and nobody signed in.
OLAPI& NeverStartedOLAPI() {
  // With no allocator of its own, this layer skips Feldra::Shutdown when it is destroyed at exit.
  static OLAPIWin32 neverStarted(nullptr);
  return neverStarted;
}

}  // namespace

const char* OnlineSuiteResultName(int32_t result) { return Feldra::GetResultName(result); }

// The configuration is kept by pointer and read again later, for instance by HookGameName, so the
// caller's object must outlive the layer.
OLAPI::OLAPI(const OLConfig* config)
    : client_(*this),
      config_(config != nullptr ? config : &DefaultConfig()),
      environmentName_(EnvironmentNameOf(config_->environment)) {}

OLAPI::~OLAPI() {
  // The kind's own part is gone: the listener stops without calling back into it.
  if (signinListener_) {
    signinListener_->DropOwner();
    signinListener_->Stop();
    signinListener_ = nullptr;
  }
  signinChangeListeners_.clear();
  // Accounts are library objects, so they are deleted while the library still runs.
  for (Feldra::ZPlayerAccount*& account : accounts_) {
    Feldra::Delete(account);
    account = nullptr;
  }
  delete sharedContent_;
  sharedContent_ = nullptr;
  client_.Close();
  delete metricsContext_;
  metricsContext_ = nullptr;
  // Judged by the allocator and not by initialised_, so the library is also shut down after an
  // Initialise that failed halfway.
  const bool started = allocator_ != nullptr;
  initialised_ = false;
  if (started) {
    // The exchange clears the hook only if it still points to this client, leaving another layer's
    // client in place. It needs a local copy because a failed exchange overwrites its first
    // argument.
    OLWebServiceClient* self = &client_;
    g_errorHookClient.compare_exchange_strong(self, nullptr);
    Feldra::Shutdown();
  }
  // The library was given this allocator, so it goes only after Shutdown.
  delete allocator_;
  allocator_ = nullptr;
  client_.Close();  // whatever the shutdown's last notices queued
}

bool OLAPI::Initialise() {
  initialised_ = false;
  // A second try after a failure reuses the allocator.
  if (allocator_ == nullptr) allocator_ = new OLAllocator;
  if (Feldra::PreInitialize(allocator_) != 0) return false;
  Feldra::SetGameHooks({&HookGameName, &HookGameTime, &HookTextLanguage, &HookLogText});
  // Set before the hook is registered and before Initialize, so an error raised during start-up
  // already finds the client.
  g_errorHookClient.store(&client_);
  Feldra::SetServiceErrorHook(&MarkServiceUnavailable);
  if (Feldra::Initialize(allocator_, config_->serviceName, Feldra::kTransportSecure) != 0) return false;
  initialised_ = true;
  if (WantsSigninListener()) signinListener_ = new SigninListenerThread(this);
  return true;
}

void OLAPI::Update() {
  const int32_t result = Feldra::Update();
  // A failed library update is only logged; the client and listeners still get their turn this
  // frame.
  if (result != 0) Log("Error happened while updating the Online suite : %s.", OnlineSuiteResultName(result));
  client_.Update();
  if (signinListener_) signinListener_->Update();
  if (sharedContent_ != nullptr) sharedContent_->UpdateContentListener();
}

void OLAPI::StopSigninListener() {
  if (!signinListener_) return;
  // Stop comes before DropOwner here, so the owner still hears OnSigninListenerStopped. The
  // destructor uses the opposite order to keep it silent.
  signinListener_->Stop();
  signinListener_->DropOwner();
  signinListener_ = nullptr;
}

uint8_t OLAPI::ResolveSlot(uint8_t userIndex) const {
  // kNoUser stands for the active user, and an index that is still out of range falls back to slot
  // 0, so the result can index the slot arrays.
  const uint8_t index = userIndex == kNoUser ? activeUser_ : userIndex;
  return index < kUserSlots ? index : 0;
}

int32_t OLAPI::GetSigninState(uint8_t userIndex) const { return signinStates_[ResolveSlot(userIndex)]; }

void OLAPI::SetActiveUser(uint8_t userIndex) {
  activeUser_ = userIndex < kUserSlots ? userIndex : kNoUser;
  RefreshActiveUser();
}

const char* OLAPI::GetUserName(uint8_t userIndex) const {
  // This getter does not go through ResolveSlot: an index out of range gets the default name, not
  // the active user's.
  if (userIndex >= kUserSlots) return kDefaultUserName;
  return userNames_[userIndex];
}

void OLAPI::GetUserIdText(char* buffer, uint32_t bufferLength, uint8_t userIndex) const {
  if (buffer == nullptr || bufferLength == 0) return;
  buffer[0] = '\0';
  Feldra::ZPlayerAccount* account = accounts_[ResolveSlot(userIndex)];
  if (account == nullptr || !account->IsLoggedOn()) return;
  const Feldra::ZString id = account->GetUserId();
  // An id that does not fit with its terminator is left out whole: eight characters need a buffer
  // of nine, and a smaller one stays empty.
  if (id.IsEmpty() || static_cast<uint32_t>(id.Length()) >= bufferLength) return;
  std::memcpy(buffer, id.CStr(), static_cast<size_t>(id.Length()) + 1);
}

bool OLAPI::AddSigninChangeListener(SigninChangeCallback* callback, int32_t menuState) {
  for (const SigninChangeListener& listener : signinChangeListeners_) {
    // A callback is registered once. Adding it again with another menu state is refused and the
    // first state stays.
    if (listener.callback == callback) return false;
  }
  signinChangeListeners_.push_back({callback, menuState});
  return true;
}

bool OLAPI::RemoveSigninChangeListener(SigninChangeCallback* callback) {
  for (auto it = signinChangeListeners_.begin(); it != signinChangeListeners_.end(); ++it) {
    if (it->callback == callback) {
      signinChangeListeners_.erase(it);
      return true;
    }
  }
  return false;
}

void OLAPI::FormatDefaultUserName(char* buffer, uint8_t userIndex) const {
  std::snprintf(buffer, kUserNameSize, "%d", userIndex);
}

void OLAPI::SignInUser(uint8_t userIndex) {
  for (std::string_view certificate : kBuiltInServerCertificates) {
    Feldra::AddRootCertificate(certificate.data(), static_cast<uint32_t>(certificate.size()));
  }
  char name[kUserNameSize];
  FormatDefaultUserName(name, userIndex);
  if (platform::StoreClient::IsRunning()) CopyUserText(platform::StoreFriends::GetPersonaName(), name);
  // An index outside the slots only asks for the state: a temporary account is made for the
  // question, and no name or account is stored.
  const bool queryOnly = userIndex >= kUserSlots;
  Feldra::ZPlayerAccount* account = queryOnly ? nullptr : accounts_[userIndex];
  Feldra::ZPlayerAccount* made = nullptr;
  if (account == nullptr) {
    made = Feldra::New<Feldra::ZPlayerAccount>(Feldra::ZString(""), true);
    account = made;
  }
  const uint8_t slot = ResolveSlot(userIndex);
  // For a query-only index this writes to the slot ResolveSlot chose: the active user's, or slot
  // 0.
  signinStates_[slot] = account != nullptr && account->IsLoggedOn() ? kSignedInOnline : kSignedInOffline;
  if (queryOnly) {
    // The account made only to be asked is no slot's: it goes now.
    Feldra::Delete(made);
    return;
  }
  if (made != nullptr) accounts_[userIndex] = made;
  client_.OpenDataService();
  std::memcpy(userNames_[userIndex], name, kUserNameSize);
}

OLAPIWin32::~OLAPIWin32() {
  delete token_;
  token_ = nullptr;
}

bool OLAPIWin32::ConsumeSigninChange() {
  // Reading clears the flag, so one change is reported once.
  const bool changed = signinChanged_;
  signinChanged_ = false;
  return changed;
}

bool OLAPIWin32::Initialise() {
  if (!OLAPI::Initialise()) return false;
  // The null checks here and below let a repeated Initialise keep what an earlier one built.
  if (token_ == nullptr) token_ = new uint8_t(0);
  if (metricsContext_ == nullptr) metricsContext_ = new OLMetricsContext(*this);
  if (sharedContent_ == nullptr) {
    sharedContent_ = zyn::GetSharedContent(*this);
    sharedContent_->Initialise();
  }
  // SignInUser returns before opening the data service when the active index is outside the slots,
  // so it is opened here first.
  if (GetWebServiceClient().GetDataService() == nullptr) GetWebServiceClient().OpenDataService();
  SignInUser(GetActiveUserIndex());
  return true;
}

bool OLAPIWin32::ShowSignin(uint8_t) {
  // No sign-in screen opens. The flag makes the listener's next Update queue the sign-in change
  // event.
  signinChanged_ = true;
  return false;
}

void OLAPIWin32::CopyUserText(const char* text, char* destination) {
  destination[0] = '\0';
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  // A text that is too long is refused, not cut, and the destination stays empty.
  if (length == 0 || length >= kLongestUserText) return;
  std::memcpy(destination, text, length + 1);
}

void OLAPIWin32::FormatDefaultUserName(char* buffer, uint8_t userIndex) const {
  std::snprintf(buffer, kUserNameSize, "User%d", userIndex);
}

SigninListenerThread::~SigninListenerThread() {
  // An earlier Stop has cleared running_, so the owner is not told a second time.
  if (running_) Stop();
}

void SigninListenerThread::Stop() {
  // After DropOwner there is no owner to tell, and stopping only clears the flag.
  if (owner_ != nullptr) owner_->OnSigninListenerStopped();
  running_ = false;
}

void SigninListenerThread::Update() {
  if (owner_ != nullptr && owner_->ConsumeSigninChange()) QueueOnlineSigninChanged();
}

void CreateOLAPI(const OLConfig* config) {
  // Another layer in force (a test's) stays so.
  if (g_createdLayer != nullptr || !OLAPISlot().OnLeastDefault()) return;
  g_createdLayer = new OLAPIWin32(config);
  OLAPISlot().Install(*g_createdLayer);
}

void DestroyOLAPI() {
  if (g_createdLayer == nullptr) return;
  OLAPI* layer = g_createdLayer;
  g_createdLayer = nullptr;
  // The slot is switched before the delete, so a GetOLAPI call made during the shutdown, such as
  // HookGameName's, reaches the default layer and not the one being destroyed.
  OLAPISlot().Install(NeverStartedOLAPI());
  delete layer;
}

OLAPI* GetCreatedOLAPI() { return g_createdLayer; }

ServiceSlot<OLAPI>& OLAPISlot() {
  // Built on first use with the default layer, so GetOLAPI has something to return before
  // CreateOLAPI runs.
  static ServiceSlot<OLAPI> slot(NeverStartedOLAPI());
  return slot;
}

OLAPI& GetOLAPI() { return OLAPISlot().Get(); }

}  // namespace zyn
