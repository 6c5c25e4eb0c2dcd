/*
 * Turns a profile's request record into calls of named service operations and brings the fetched
 * values back to the profile. The installed client's Submit marks the record as running and queues
 * a request; when it is sent, SetupCall builds the parameters from the record. When the response
 * arrives, OnCompleted copies the entity's integer members into answer_, and the completion then
 * passes them to CompleteProfileRequest. That copy has to be made in OnCompleted, because the base
 * class releases the entity directly afterwards.
 */
#include "online/OLPlayerProfileRequest.h"

#include <cinttypes>
#include <cstdio>

#include "game/player/profile/PlayerProfile.h"
#include "online/OLAPI.h"
#include "online/feldra/odata/EdmType.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZProperty.h"
#include "online/feldra/service/ZQuery.h"

namespace zyn {
namespace {

constexpr uint64_t kNilUserId = 0;
constexpr const char* kIdParameter = "id";
constexpr const char* kCollectionParameter = "fromCollection";
constexpr const char* kAllCollections = "ALL";
constexpr const char* kProfileCollection = "PLAYER_PROFILE";
// Same order as the texts array in AddProfileTextParameters, which pairs the two by index.
constexpr const char* kProfileTextParameters[] = {"stats", "profile", "unifiedProfile"};

// Zero marks a type that ProfileAnswer does not keep; Take skips such properties.
uint32_t IntegerBits(int32_t type) {
  switch (type) {
    case Feldra::kEdmSByte: return 8;
    case Feldra::kEdmInt32: return 32;
    case Feldra::kEdmInt64: return 64;
    default: return 0;
  }
}

// Reads through the getter of the property's own width and widens with the sign kept: an SByte of
// -1 becomes the 64-bit -1. Widths other than 8 and 32 take the 64-bit getter, so callers rule out
// 0 first.
bool ReadIntegerProperty(const Feldra::ZProperty& property, uint32_t bits, int64_t* value) {
  if (bits == 8) {
    int8_t small = 0;
    if (!property.GetSByte(&small)) return false;
    *value = small;
    return true;
  }
  if (bits == 32) {
    int32_t word = 0;
    if (!property.GetInt32(&word)) return false;
    *value = word;
    return true;
  }
  return property.GetInt64(value);
}

RCObjectRef<OLPlayerProfileRequest> SubmitProfileRequest(const std::shared_ptr<ProfileRequest>& profile, int32_t type,
                                                  OLRequestCallback* completion) {
  // The local reference is taken before queueing, so the returned request stays valid whatever the
  // queue does with its own reference.
  RCObjectRef<OLPlayerProfileRequest> request(new OLPlayerProfileRequest(profile, type, completion));
  OLRequest::Submit(request.Get(), OLRequest::kCallServiceOperation);
  return request;
}

// The profile's request kinds as the services' operations: a fetch reads every collection,
// since the profile takes its statistics sets from the same answer.
int32_t TypeOf(ProfileRequestKind kind) {
  switch (kind) {
    case ProfileRequestKind::kCreate: return OLPlayerProfileRequest::kCreatePlayer;
    case ProfileRequestKind::kUpdate: return OLPlayerProfileRequest::kUpdatePlayer;
    case ProfileRequestKind::kFetch: break;
  }
  // Stands after the switch so that a kind outside the enumerators also becomes a fetch.
  return OLPlayerProfileRequest::kProfileAll;
}

class OnlineProfileClient final : public ProfileOnlineClient {
 public:
  OnlineProfileClient() : completion_(this, &OnlineProfileClient::OnCompleted) {}
  bool IsReady() override { return GetOLAPI().IsInitialised(); }
  int32_t GetSignInState(int8_t userIndex) override {
    return GetOLAPI().GetSigninState(static_cast<uint8_t>(userIndex));
  }
  void Submit(const std::shared_ptr<ProfileRequest>& request) override {
    if (request == nullptr) return;
    // Without the library nothing can be sent: finished unsent, as before the layer started.
    if (!IsReady()) {
      request->state = ProfileRequest::kDone;
      return;
    }
    // Written before the submission, so it cannot overwrite a state that the submission leads to.
    request->state = ProfileRequest::kRunning;
    SubmitProfileRequest(request, TypeOf(request->kind), &completion_);
  }

 private:
  void OnCompleted(zynOL::RequestResult result, OLRequest* request) {
    // The cast holds because completion_ is handed only to SubmitProfileRequest, which creates
    // this type.
    auto* profileRequest = static_cast<OLPlayerProfileRequest*>(request);
    if (profileRequest == nullptr) return;
    CompleteProfileRequest(profileRequest->GetProfileRequest(), result, profileRequest->GetAnswer());
  }
  // One callback serves all of this client's requests; the request passed with the result tells
  // which record it concerns.
  Callback2P<OnlineProfileClient, void, zynOL::RequestResult, OLRequest*> completion_;
};

}  // namespace

void ProfileAnswer::Take(const Feldra::ZEntity* entity) {
  // Cleared before the null test, so members of an earlier answer never remain beside or in place
  // of new ones.
  members_.clear();
  if (entity == nullptr) return;
  for (uint32_t i = 0; i < entity->GetPropertyCount(); ++i) {
    const Feldra::ZProperty* property = entity->GetProperties()[i];
    Member member;
    member.bits = IntegerBits(property->GetType());
    // The name is tested for null before CStr() is copied into a std::string, and a property whose
    // getter fails is left out rather than kept as 0.
    if (member.bits == 0 || property->GetName().IsNull() || !ReadIntegerProperty(*property, member.bits, &member.value))
      continue;
    member.name = property->GetName().CStr();
    members_.push_back(std::move(member));
  }
}

// Name and width must both match: a member stored from an Int32 is not found when asked for with
// 64 bits. On false the caller's value is untouched, so a default set beforehand survives.
bool ProfileAnswer::ReadInteger(const char* name, uint32_t bits, int64_t* value) const {
  if (name == nullptr || value == nullptr) return false;
  for (const Member& member : members_) {
    if (member.bits == bits && member.name == name) {
      *value = member.value;
      return true;
    }
  }
  return false;
}

// The base class also uses this name to find the operation's return kind in the metadata and to
// decide that results are released after OnCompleted.
const char* OLPlayerProfileRequest::GetServiceOperationName() const {
  switch (type_) {
    case kCreatePlayer: return "CreatePlayer";
    case kUpdatePlayer: return "UpdatePlayer";
    case kProfileAll:
    case kProfileOnly: return "GetPlayerProfileFrom";
    case kPlayerStats: return "GetPlayerStats";
    default: return "";
  }
}

// Returning false makes the base class finish the request with kResultNotSetUp instead of sending
// it. The record is null after Detach, so a detached request still waiting in the queue is not
// sent.
bool OLPlayerProfileRequest::SetupCall(Feldra::ZQuery* query) {
  if (profile_ == nullptr) return false;
  TextMap parameters(kParameterBuckets);
  if (!BuildParameters(parameters)) return false;
  query->SetFunctionImport(GetServiceOperationName(), parameters);
  return true;
}

// The two profile fetches call the same operation and differ only in the collection parameter.
bool OLPlayerProfileRequest::BuildParameters(TextMap& parameters) const {
  switch (type_) {
    case kProfileAll:
      parameters.Set(kCollectionParameter, kAllCollections);
      return AddIdParameter(parameters);
    case kProfileOnly:
      parameters.Set(kCollectionParameter, kProfileCollection);
      return AddIdParameter(parameters);
    case kPlayerStats: return AddIdParameter(parameters);
    case kCreatePlayer:
    case kUpdatePlayer: return AddIdParameter(parameters) && AddProfileTextParameters(parameters);
    default: return false;
  }
}

bool OLPlayerProfileRequest::AddIdParameter(TextMap& parameters) const {
  if (profile_->userId == kNilUserId) return false;
  // The largest 64-bit id has 20 digits, so with the terminator 21 of the 24 characters are used.
  char id[24];
  std::snprintf(id, sizeof id, "%" PRIu64, profile_->userId);
  parameters.Set(kIdParameter, id);
  return true;
}

// With only profile filled, all three parameters are set and the result is true; with all three
// empty it is false, and the create or update ends as not set up.
bool OLPlayerProfileRequest::AddProfileTextParameters(TextMap& parameters) const {
  const std::string* texts[] = {&profile_->stats, &profile_->profile, &profile_->unifiedProfile};
  bool wrote = false;
  for (uint32_t kind = 0; kind < 3; ++kind) {
    parameters.Set(kProfileTextParameters[kind], texts[kind]->c_str());
    wrote = wrote || !texts[kind]->empty();
  }
  return wrote;
}

// Runs after the base class has recorded the response and before it completes the request, so a
// result set here is the one the requester receives. Creates, updates and statistics requests keep
// the recorded result.
void OLPlayerProfileRequest::OnCompleted() {
  if (type_ != kProfileAll && type_ != kProfileOnly) return;
  if (GetHttpStatus() == kHttpNotFound) {
    SetResult(zynOL::kResultNotFound);
    return;
  }
  const Feldra::ZEntity* entity = GetEntityResult();
  if (entity == nullptr) return;
  answer_.Take(entity);
  // Set even when the entity had no integer members: GetAnswer then returns an empty answer, not
  // null.
  answered_ = true;
}

void OLPlayerProfileRequest::Detach() {
  // The owner is cleared through the record before this request lets go of it, since others may
  // still share the record.
  if (profile_ != nullptr) profile_->owner = nullptr;
  profile_.reset();
  SetCompletion(nullptr);
}

// The completion is kept as a plain pointer, so it must outlive the request or be cleared first,
// as Detach does.
RCObjectRef<OLPlayerProfileRequest> RequestCreatePlayer(const std::shared_ptr<ProfileRequest>& profile,
                                                        OLRequestCallback* completion) {
  return SubmitProfileRequest(profile, OLPlayerProfileRequest::kCreatePlayer, completion);
}

RCObjectRef<OLPlayerProfileRequest> RequestUpdatePlayer(const std::shared_ptr<ProfileRequest>& profile,
                                                        OLRequestCallback* completion) {
  return SubmitProfileRequest(profile, OLPlayerProfileRequest::kUpdatePlayer, completion);
}

RCObjectRef<OLPlayerProfileRequest> RequestPlayerProfileAll(const std::shared_ptr<ProfileRequest>& profile,
                                                            OLRequestCallback* completion) {
  return SubmitProfileRequest(profile, OLPlayerProfileRequest::kProfileAll, completion);
}

RCObjectRef<OLPlayerProfileRequest> RequestPlayerProfile(const std::shared_ptr<ProfileRequest>& profile,
                                                         OLRequestCallback* completion) {
  return SubmitProfileRequest(profile, OLPlayerProfileRequest::kProfileOnly, completion);
}

ProfileOnlineClient& GetOnlineProfileClient() {
  // Built on the first call and kept until the program ends, so the callback pointer held by
  // queued requests stays valid.
  static OnlineProfileClient client;
  return client;
}

void InstallOnlineProfileClient() { ProfileOnlineClientSlot().Install(GetOnlineProfileClient()); }

}  // namespace zyn
