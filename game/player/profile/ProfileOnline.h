#pragma once
// The online services as the profile uses them: a readiness test, the sign-in state of a
// user, and profile requests (fetch, create, update) that the client completes later on the
// main thread. The online layer installs its client; until then the least one is "not
// ready" and finishes every request it is handed without sending it or calling back.
//
//   auto request = std::make_shared<zyn::ProfileRequest>(...);   // the profile builds it
//   zyn::GetProfileOnlineClient().Submit(request);
//   ...                                          // later, main thread (PlayerProfile.h)
//   zyn::CompleteProfileRequest(request, zyn::kProfileRequestSucceeded, &answer);

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/statics/Service.h"

namespace zyn {

class PlayerProfile;

/// Results of a request: success, the server has no profile, the result left as it is.
constexpr int32_t kProfileRequestSucceeded = 1;
constexpr int32_t kProfileRequestNoProfile = 9;
constexpr int32_t kProfileRequestResult10 = 10;
/// The sign-in state of a user signed in to the services.
constexpr int32_t kOnlineSignedIn = 2;

enum class ProfileRequestKind : uint8_t {
  kFetch,   ///< "GetPlayerProfileFrom"
  kCreate,  ///< "CreatePlayer"
  kUpdate,  ///< "UpdatePlayer"
};

/// One request, shared by the profile that made it (while current) and the client.
struct ProfileRequest {
  /// Room the body texts start with.
  static constexpr size_t kInitialTextCapacity = 1024;
  /// States 1 to 4 are running; done is past them.
  static constexpr int32_t kRunning = 1;
  static constexpr int32_t kDone = 5;

  ProfileRequest(ProfileRequestKind requestKind, uint64_t user, PlayerProfile* target)
      : kind(requestKind), userId(user), owner(target) {
    stats.reserve(kInitialTextCapacity);
    profile.reserve(kInitialTextCapacity);
    unifiedProfile.reserve(kInitialTextCapacity);
  }
  bool IsRunning() const { return state >= kRunning && state < kDone; }

  ProfileRequestKind kind;
  uint64_t userId;  ///< whose profile
  /// The body members "stats" (kind 0), "profile" (kind 1), "unifiedProfile" (kind 2).
  std::string stats, profile, unifiedProfile;
  int32_t state = kRunning;
  PlayerProfile* owner;  ///< told of the completion; null once detached
};

class ProfileOnlineClient {
 public:
  virtual ~ProfileOnlineClient() = default;
  virtual bool IsReady() = 0;
  /// The sign-in state of a local user (kOnlineSignedIn when signed in to the services).
  virtual int32_t GetSignInState(int8_t userIndex) = 0;
  /// Sends the request at once; its completion comes through CompleteProfileRequest
  /// (PlayerProfile.h).
  virtual void Submit(const std::shared_ptr<ProfileRequest>& request) = 0;
};

/// Not ready: a request handed to it is finished unsent, with no callback.
class LeastProfileOnlineClient final : public ProfileOnlineClient {
 public:
  bool IsReady() override { return false; }
  int32_t GetSignInState(int8_t) override { return 0; }
  void Submit(const std::shared_ptr<ProfileRequest>& request) override { request->state = ProfileRequest::kDone; }
};

ServiceSlot<ProfileOnlineClient>& ProfileOnlineClientSlot();
inline ProfileOnlineClient& GetProfileOnlineClient() { return ProfileOnlineClientSlot().Get(); }

}  // namespace zyn
