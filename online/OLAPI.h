#pragma once
// The game's online layer: one object that starts the online-services library, keeps the
// local users (four slots, one used on this platform) with their sign-in state and store
// account, owns the web-service client through which every request travels, the shared
// content, the metrics context and the sign-in listener, and steps them once a frame.
// OLAPIWin32 is the one concrete kind, over the store client.
//
//   static zyn::OLConfig config{"Vallorn 9", "kolv", "VN9ProductID_G4W", 0, 1, zyn::OLConfig::kGame};
//   zyn::CreateOLAPI(&config);
//   zyn::GetOLAPI().Initialise();     // false: no library (no service domain); the game plays offline
//   zyn::GetOLAPI().Update();         // each frame, main thread
//   zyn::DestroyOLAPI();              // exit
//
// The slot's default is a layer that was never initialised: no library, signed out.

#include <cstdint>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/refcount/RCObject.h"
#include "engine/core/statics/Service.h"
#include "online/OLConfig.h"
#include "online/OLWebServiceClient.h"

namespace Feldra {
class ZPlayerAccount;
}  // namespace Feldra

namespace zyn {

class OLAllocator;
class OLMetricsContext;
class OLSharedContent;
class SigninListenerThread;

/// What the sign-in listener asks of its owner.
class ISigninListener {
 public:
  virtual bool WantsSigninListener() = 0;
  virtual void OnSigninListenerStopped() = 0;
  /// Whether the sign-in changed since last asked; asking clears it.
  virtual bool ConsumeSigninChange() = 0;

 protected:
  ~ISigninListener() = default;
};

/// Called after a sign-in change (the moment is the caller's to choose).
using SigninChangeCallback = CallbackBase0P<void>;

class OLAPI : public ISigninListener {
 public:
  enum SigninState : int32_t { kNotSignedIn = 0, kSignedInOffline = 1, kSignedInOnline = 2 };
  static constexpr uint8_t kUserSlots = 4;
  static constexpr uint8_t kNoUser = 255;
  static constexpr uint32_t kUserNameSize = 193;
  static constexpr const char* kDefaultUserName = "default";

  explicit OLAPI(const OLConfig* config);
  virtual ~OLAPI();
  OLAPI(const OLAPI&) = delete;
  OLAPI& operator=(const OLAPI&) = delete;

  /// 255 means the active user; an index that is then above 3 reads slot 0.
  virtual int32_t GetSigninState(uint8_t userIndex) const;
  /// Starts the library; true when it started.
  virtual bool Initialise();
  virtual void Update();
  virtual void StopSigninListener();
  /// Raises a sign-in notice on this platform; false.
  virtual bool ShowSignin(uint8_t userIndex) {
    (void)userIndex;
    return false;
  }
  virtual void RefreshActiveUser() { client_.RefreshActiveUser(); }
  /// Copies the text into the 193-byte destination when it is non-empty and shorter than
  /// 192 characters; the destination is emptied first.
  virtual void CopyUserText(const char* text, char* destination) = 0;
  virtual void SetOnlineFlag(uint8_t on) { onlineFlag_ = on; }
  virtual int32_t GetPartySize() const { return 0; }
  virtual void FormatDefaultUserName(char* buffer, uint8_t userIndex) const;

  /// Stores the index (255 above 3) and refreshes the active user.
  void SetActiveUser(uint8_t userIndex);
  uint8_t GetActiveUserIndex() const { return activeUser_; }
  /// "default" for 255 or an index above 3.
  const char* GetUserName(uint8_t userIndex) const;
  const char* GetActiveUserName() const { return GetUserName(activeUser_); }
  /// The store id text of the slot's account, or an empty text.
  void GetUserIdText(char* buffer, uint32_t bufferLength, uint8_t userIndex) const;
  bool AddSigninChangeListener(SigninChangeCallback* callback, int32_t menuState);
  /// Signs the user in: the slot's state follows the account's logged-on answer. An index
  /// of 255 or above 3 only queries the active slot's state.
  void SignInUser(uint8_t userIndex);
  bool RemoveSigninChangeListener(SigninChangeCallback* callback);

  OLWebServiceClient& GetWebServiceClient() { return client_; }
  const OLWebServiceClient& GetWebServiceClient() const { return client_; }
  const OLConfig& GetConfig() const { return *config_; }
  const char* GetEnvironmentName() const { return environmentName_; }
  uint8_t GetOnlineFlag() const { return onlineFlag_; }
  bool IsInitialised() const { return initialised_; }
  bool HasSigninListener() const { return static_cast<bool>(signinListener_); }
  OLMetricsContext* GetMetricsContext() const { return metricsContext_; }
  OLSharedContent* GetSharedContent() const { return sharedContent_; }
  Feldra::ZPlayerAccount* GetAccount(uint8_t slot) const { return slot < kUserSlots ? accounts_[slot] : nullptr; }

 protected:
  /// The slot an index reads: 255 is the active user; above 3 is slot 0.
  uint8_t ResolveSlot(uint8_t userIndex) const;
  OLMetricsContext* metricsContext_ = nullptr;
  OLSharedContent* sharedContent_ = nullptr;

 private:
  struct SigninChangeListener {
    SigninChangeCallback* callback;
    int32_t menuState;
  };

  OLWebServiceClient client_;
  std::vector<SigninChangeListener> signinChangeListeners_;
  uint8_t activeUser_ = 0;
  char userNames_[kUserSlots][kUserNameSize] = {};
  int32_t signinStates_[kUserSlots] = {};
  Feldra::ZPlayerAccount* accounts_[kUserSlots] = {};
  const OLConfig* config_;
  const char* environmentName_;
  uint8_t onlineFlag_ = 1;
  bool initialised_ = false;
  RCObjectRef<SigninListenerThread> signinListener_;
  OLAllocator* allocator_ = nullptr;
};

class OLAPIWin32 final : public OLAPI {
 public:
  explicit OLAPIWin32(const OLConfig* config) : OLAPI(config) {}
  ~OLAPIWin32() override;

  bool WantsSigninListener() override { return true; }
  void OnSigninListenerStopped() override {}
  bool ConsumeSigninChange() override;
  /// Runs the base, then makes the metrics context and the shared content, opens the data
  /// service and signs the active user in.
  bool Initialise() override;
  bool ShowSignin(uint8_t userIndex) override;
  void CopyUserText(const char* text, char* destination) override;
  void FormatDefaultUserName(char* buffer, uint8_t userIndex) const override;

 private:
  uint8_t* token_ = nullptr;
  bool signinChanged_ = true;
};

/// Steps the owner's sign-in notices; counted, stopped before its owner goes.
class SigninListenerThread final : public RCObject {
 public:
  explicit SigninListenerThread(ISigninListener* owner) : owner_(owner) {}
  ~SigninListenerThread() override;
  bool IsRunning() const { return running_; }
  void Stop();
  /// Raises the script side's sign-in notice when the owner reports a change.
  void Update();
  void DropOwner() { owner_ = nullptr; }

 private:
  ISigninListener* owner_;
  bool running_ = true;
};

/// The library's result name for the error line of Update ("Ok" ... "Not initialized").
const char* OnlineSuiteResultName(int32_t result);

/// Makes the one OLAPIWin32 on the game heap and puts it in force; a second call, or one
/// while another layer is in force (a test's), does nothing. It is not initialised.
void CreateOLAPI(const OLConfig* config);
/// Destroys the layer CreateOLAPI made and puts the default back; nothing without one.
void DestroyOLAPI();
/// The layer CreateOLAPI made, or null.
OLAPI* GetCreatedOLAPI();

/// The online layer in force.
ServiceSlot<OLAPI>& OLAPISlot();
/// OLAPISlot().Get().
OLAPI& GetOLAPI();

}  // namespace zyn
