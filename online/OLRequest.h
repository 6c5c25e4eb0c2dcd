#pragma once
// The base of the game's requests to the data service. A request names an entity set or a
// service operation, is submitted to the web-service client's queue, sent once the service
// is usable as one of seven operations, takes in its response and ends by calling the
// requester's completion with a result code, always on the main thread.
//
//   class ProfileRequest : public zyn::OLRequest { const char* GetEntitySetName() const override ... };
//   zyn::RCObjectRef<ProfileRequest> request(new ProfileRequest(&onDone));
//   zyn::OLRequest::Submit(request.Get(), zyn::OLRequest::kCreateEntity);
//   ... later, from the online layer's Update: onDone.Call(result, request)

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/refcount/RCObject.h"
#include "online/OnlineClock.h"
#include "online/feldra/core/containers/TList.h"

namespace Feldra {
class IDataService;
class ZDataService;
class ZEntity;
class ZEntityFeed;
class ZProperty;
class ZQuery;
class ZServiceOperationResult;
class ZServiceOperationValue;
struct ZRequestStatus;
}  // namespace Feldra

namespace zyn {

namespace zynOL {
enum RequestResult : int32_t {
  kResultNone = 0,
  kResultSuccess = 1,
  kResultFailed = 2,
  kResultDiscarded = 3,
  kResultServiceShuttingDown = 4,
  kResultServiceFailed = 5,
  kResultNoService = 6,
  kResultUserNotSignedIn = 7,
  kResultTimedOut = 8,
  kResultNotFound = 9,
  kResultNotSetUp = 10,
};
}  // namespace zynOL

class OLRequest;
/// The requester's completion: (result, request).
using OLRequestCallback = CallbackBase2P<void, zynOL::RequestResult, OLRequest*>;
using OLPropertyList = Feldra::TList<Feldra::ZProperty*>;

class OLRequest : public RCObject {
 public:
  enum State : int32_t { kIdle = 0, kWaiting = 1, kQueued = 2, kInProgress = 3, kCompleted = 4, kFinished = 5 };
  enum Operation : int32_t {
    kNoOperation = 0,
    kCallServiceOperation = 1,
    kCreateEntity = 2,
    kReplaceEntity = 3,
    kUpdateEntity = 4,
    kDeleteEntity = 5,
    kSendCustom = 6,
    kCompleteOnly = 7,
  };
  static constexpr uint32_t kNoId = 0xFFFFFFFFu;
  static constexpr uint32_t kNoRetryExpiry = 0xFFFFFFFFu;
  static constexpr double kTimeoutSeconds = 180.0;
  /// Buckets of a call's parameter map.
  static constexpr uint32_t kParameterBuckets = 16;
  static constexpr int32_t kHttpNoContent = 204;
  static constexpr int32_t kHttpNotFound = 404;
  static constexpr const char* kUnknownRequestName = "Unknown request";

  OLRequest(int32_t kind, OLRequestCallback* completion);
  ~OLRequest() override;
  OLRequest(const OLRequest&) = delete;
  OLRequest& operator=(const OLRequest&) = delete;

  /// Queues the request with the online layer's web-service client; false (with a log
  /// line) when it is already being processed. The queue holds its own reference.
  static bool Submit(OLRequest* request, int32_t operation, Feldra::ZEntity* entity = nullptr,
                     const OLPropertyList* properties = nullptr);

  virtual const char* GetEntitySetName() const { return ""; }
  virtual const char* GetServiceOperationName() const { return ""; }
  virtual void CallServiceOperation();
  virtual void CreateEntity();
  virtual void ReplaceEntity(Feldra::ZEntity* entity);
  virtual void UpdateEntity(Feldra::ZEntity* entity, const OLPropertyList* properties);
  virtual void DeleteEntity(Feldra::ZEntity* entity);
  virtual void SendCustom() {}
  /// Adds the call's parameters to the query; false when they cannot be set up.
  virtual bool SetupCall(Feldra::ZQuery*) { return false; }
  virtual bool FillNewEntity(Feldra::ZEntity*) { return false; }
  /// Derived requests read their results here.
  virtual void OnCompleted() {}

  void SetResult(zynOL::RequestResult result) { result_ = result; }
  /// Entering a state: see the life cycle; the state it already has changes nothing.
  void SetState(int32_t state);
  /// Sets result 3 and completes the request, unless it is completed.
  void Discard();
  /// Sets result 8 and completes it once the send timer shows 180 seconds.
  void CheckTimeout();
  double GetElapsedSeconds() const { return sendTimer_.ElapsedSeconds(); }
  /// Holds back a queued request for the seconds.
  void DelayRetry(float seconds);
  /// True when the retry timer has no expiry or has reached it.
  bool IsRetryDue() const;
  /// Deletes the new entity and gives the cached results back to the data service.
  void ReleaseResults();
  /// The log's name: the entity-set name, else the service-operation name, else "Unknown request".
  const char* DisplayName() const;

  /// In the value result, the value named as the service operation (depth first).
  const Feldra::ZServiceOperationValue* FindResultValue() const;
  static bool GetPropertyText(const Feldra::ZEntity* entity, const char* name, char* destination, uint32_t size);
  static bool GetPropertySByte(const Feldra::ZEntity* entity, const char* name, int8_t* destination);
  static bool ParseInt16(const char* text, int16_t* destination);
  static bool FindValueText(const Feldra::ZServiceOperationValue* value, const char* name, char* destination,
                            uint32_t size);
  static const Feldra::ZServiceOperationValue* FindValue(const Feldra::ZServiceOperationValue* value,
                                                         const char* name);

  int32_t GetKind() const { return kind_; }
  uint32_t GetId() const { return id_; }
  int32_t GetOperation() const { return operation_; }
  int32_t GetState() const { return state_; }
  zynOL::RequestResult GetResult() const { return result_; }
  int32_t GetHttpStatus() const { return httpStatus_; }
  int32_t GetServerError() const { return serverError_; }
  int32_t GetResultCode() const { return resultCode_; }
  bool HasCompletion() const { return completion_ != nullptr; }
  void SetCompletion(OLRequestCallback* completion) { completion_ = completion; }
  /// Clears the completion and returns it.
  OLRequestCallback* TakeCompletion();
  Feldra::ZDataService* GetDataService() const { return dataService_; }
  Feldra::ZEntityFeed* GetEntitySetResult() const { return entitySetResult_; }
  Feldra::ZServiceOperationResult* GetValueResult() const { return valueResult_; }
  Feldra::ZEntity* GetEntityResult() const { return entityResult_; }
  Feldra::ZEntity* GetNewEntity() const { return newEntity_; }

 private:
  friend class OLWebServiceClient;
  /// The client's stamp when it queues the request.
  void TakeQueueStamp(uint32_t id, int32_t operation, Feldra::ZDataService* service);
  /// Before a send: no status, no server error, no result code.
  void ResetResponse();
  /// Completes the request unless it is completed (state 5 without a completion).
  void CompleteUnlessCompleted();
  void RecordResponse(const Feldra::ZRequestStatus& status);
  void OnPlainCompletion(const Feldra::ZRequestStatus& status);
  void OnCallCompletion(const Feldra::ZRequestStatus& status, Feldra::IDataService* service);
  /// Holds the request while the library owes it a completion (its listeners keep no count).
  void AwaitLibrary();
  void EndLibraryWait();
  void TakeCallResult(const Feldra::ZRequestStatus& status);

  int32_t kind_;
  uint32_t id_ = kNoId;
  int32_t operation_ = kNoOperation;
  int32_t state_ = kIdle;
  zynOL::RequestResult result_ = zynOL::kResultNone;
  OLRequestCallback* completion_;
  Feldra::ZDataService* dataService_ = nullptr;
  Feldra::ZEntity* newEntity_ = nullptr;
  Feldra::ZEntityFeed* entitySetResult_ = nullptr;
  Feldra::ZServiceOperationResult* valueResult_ = nullptr;
  Feldra::ZEntity* entityResult_ = nullptr;
  int32_t httpStatus_ = -1;
  int32_t serverError_ = 0;
  int32_t resultCode_ = 0;
  OnlineStopwatch sendTimer_;
  uint32_t retryExpiry_ = kNoRetryExpiry;
  bool awaitingLibrary_ = false;
};

}  // namespace zyn
