#pragma once
// The player profile's requests to the online services: create the player with the full
// texts of its statistics and profile, update it with the changed values, fetch its profile
// (all collections or the profile only) and its statistics. The profile's own request record
// carries the user id and the texts; the answer's integer members are kept past the
// library's release of the entity, for the profile to read when it hears of the completion.
//
//   zyn::RCObjectRef<zyn::OLPlayerProfileRequest> fetch = zyn::RequestPlayerProfileAll(record, &onDone);
//   ... onDone(result, request): static_cast<OLPlayerProfileRequest*>(request)->GetAnswer()
//   (result 9: the services know no such player; 10: no user id, or an update with nothing to send)

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/refcount/RCObject.h"
#include "game/player/profile/ProfileOnline.h"
#include "game/player/profile/ServerDataSet.h"
#include "online/OLRequest.h"
#include "online/feldra/core/containers/TMap.h"
#include "online/feldra/core/text/ZString.h"

namespace zyn {

/// The integer members of an answered entity, by their exact names.
class ProfileAnswer final : public ServerEntity {
 public:
  /// Takes the entity's 8-, 32- and 64-bit integer properties; a missing entity: none.
  void Take(const Feldra::ZEntity* entity);
  bool ReadInteger(const char* name, uint32_t bits, int64_t* value) const override;
  bool IsEmpty() const { return members_.empty(); }

 private:
  struct Member {
    std::string name;
    uint32_t bits = 0;
    int64_t value = 0;
  };
  std::vector<Member> members_;
};

class OLPlayerProfileRequest final : public OLRequest {
 public:
  static constexpr int32_t kRequestKind = 3;
  enum Type : int32_t { kCreatePlayer = 1, kUpdatePlayer = 2, kProfileAll = 3, kProfileOnly = 4, kPlayerStats = 5 };

  OLPlayerProfileRequest(const std::shared_ptr<ProfileRequest>& profile, int32_t type, OLRequestCallback* completion)
      : OLRequest(kRequestKind, completion), profile_(profile), type_(type) {}

  const char* GetServiceOperationName() const override;
  bool SetupCall(Feldra::ZQuery* query) override;
  void OnCompleted() override;

  /// The profile goes away: its late completion reaches nobody.
  void Detach();
  int32_t GetType() const { return type_; }
  const std::shared_ptr<ProfileRequest>& GetProfileRequest() const { return profile_; }
  /// The fetched profile's members; null unless a fetch brought one.
  const ProfileAnswer* GetAnswer() const { return answered_ ? &answer_ : nullptr; }

 private:
  using TextMap = Feldra::TMap<Feldra::ZString, Feldra::ZString>;
  bool BuildParameters(TextMap& parameters) const;
  bool AddIdParameter(TextMap& parameters) const;
  /// The three texts, added even when empty; whether any had content.
  bool AddProfileTextParameters(TextMap& parameters) const;

  std::shared_ptr<ProfileRequest> profile_;
  int32_t type_;
  ProfileAnswer answer_;
  bool answered_ = false;
};

RCObjectRef<OLPlayerProfileRequest> RequestCreatePlayer(const std::shared_ptr<ProfileRequest>& profile,
                                                        OLRequestCallback* completion);
RCObjectRef<OLPlayerProfileRequest> RequestUpdatePlayer(const std::shared_ptr<ProfileRequest>& profile,
                                                        OLRequestCallback* completion);
RCObjectRef<OLPlayerProfileRequest> RequestPlayerProfileAll(const std::shared_ptr<ProfileRequest>& profile,
                                                            OLRequestCallback* completion);
RCObjectRef<OLPlayerProfileRequest> RequestPlayerProfile(const std::shared_ptr<ProfileRequest>& profile,
                                                         OLRequestCallback* completion);

/// Puts the online layer's profile client in force: a profile's fetch, create and update
/// become these requests and their answers reach CompleteProfileRequest.
void InstallOnlineProfileClient();
/// The profile client the online layer installs (tests install it for a scope).
ProfileOnlineClient& GetOnlineProfileClient();

}  // namespace zyn
