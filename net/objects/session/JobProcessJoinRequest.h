#pragma once
// The host's side of one join request: a station that is not the session master names the
// master's URL instead; the master checks its own state and the request's compatibility,
// makes the joiner's station object, asks the game's approval, connects again on the same
// end point with the two handles, welcomes the joiner with its handle and the URL table,
// publishes its station object, hands its mastership over and waits until it participates.
// A denial answers with the outcome; any other failure answers nothing. The station object
// made for a joiner that does not join is deleted.
//
//   scheduler.Queue(new Corvane::JobProcessJoinRequest(stations, endPoint, request, identity));

#include <cstdint>
#include <memory>

#include "net/kit/components/SystemComponent.h"
#include "net/kit/jobs/StepSequenceJob.h"
#include "net/kit/session/AuthenticationInfo.h"
#include "net/objects/DOCore.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/builtin/SessionOperations.h"

namespace Corvane {

class PRUDPEndPoint;
class StationManager;

class JobProcessJoinRequest final : public StepSequenceJob {
 public:
  static constexpr uint32_t kPollMs = 50;
  /// Capability flags the protocol accepts, and the one that asks for parse trees.
  static constexpr uint32_t kAcceptedCapabilities = 0x7;
  static constexpr uint32_t kCapabilityParseTree = 0x4;

  JobProcessJoinRequest(StationManager& stations, PRUDPEndPoint* endPoint, const AuthenticationInfo& request,
                        const JoinData& identification);
  ~JobProcessJoinRequest() override;
  const char16_t* GetName() const override { return u"JobProcessJoinRequest"; }
  /// A closed or failed end point fails the join; so does a "Join processing" component
  /// that stops being usable before the wait for participation.
  void BeforeStep() override;

  void ReceivedRequest();
  void CheckStationState();
  void AuthenticateRequest();
  void CreateStation();
  void ApproveJoinOperation();
  void InitiateConnection();
  void CompleteConnection();
  void WelcomeStation();
  void SendWelcomeMessage();
  void PublishStation();
  void MigrateStation();
  void DuplicateOnSessionMaster();
  void WaitForParticipating();
  void AddStationToSession();
  void JoinSuccess();
  void JoinDenied();
  void TransitiveJoinAttempt();
  void JoinFailed();

  DOHandle GetNewStation() const { return newStation_; }
  JoinSessionOperation* GetJoinOperation() const { return join_.get(); }

 private:
  static void Connected(PRUDPEndPoint* endPoint, const Result& result, void* context);
  /// The response on the request's end point, reliable.
  void Answer(ByteStream& message);
  void DeleteStation();

  StationManager& stations_;
  bool participatingWait_ = false;
  PRUDPEndPoint* endPoint_;
  AuthenticationInfo request_;
  JoinData identification_;
  RefTemplate<> station_;
  DOHandle newStation_;
  std::unique_ptr<JoinSessionOperation> join_;
  SystemComponentUse use_;
};

}  // namespace Corvane
