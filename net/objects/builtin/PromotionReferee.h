#pragma once
// The session's promotion referee: when a station fails, every survivor asks the referee's
// master to elect a new master for each object the failed station mastered, and all of
// them get the same answer. A candidate window stays open for the asker's delay (none for
// the station that masters the referee, 15 s for any other); the window's candidate wins
// once it closes, and the other askers are answered once the winner has confirmed.
//
//   ElectionAnswer a = referee->OnElectNewMaster(object, oldMaster, version, me, priority, delay);
//   if (a.elected.IsEmpty()) ...   // no answer yet: ask again after a.retryMs
//
// The table changes under the store lock, on the referee's master only.

#include <cstdint>
#include <map>
#include <utility>

#include "net/kit/objects/DOHandle.h"
#include "net/kit/time/Time.h"
#include "net/objects/builtin/RootDOClass.h"

namespace Corvane {

class CallMethodOperation;

/// One election: the object's new master after the fault of its old one.
struct Election {
  DOHandle object;
  DOHandle oldMaster;
  DOHandle candidate;  // empty: none yet
  uint8_t newVersion = 0;
  uint8_t priority = 0;
  Time expiry;
  Time deadline;  // 0: the candidate window is closed
  bool confirmed = false;
};

/// The referee's answer to one request: the elected station and its master version, or
/// no station yet and when to ask again.
struct ElectionAnswer {
  DOHandle elected;
  uint8_t version = 0;
  uint32_t retryMs = 0;
};

class PromotionReferee : public RootDO {
 public:
  static constexpr uint32_t kClassId = 6;
  static constexpr uint32_t StaticClassId() { return kClassId; }
  /// The candidate of the station that masters the referee: it wins at once.
  static constexpr uint8_t kRefereeMasterPriority = 100;
  static constexpr uint16_t kOtherStationDelayMs = 15000;
  /// How long an election is kept after its window closed or its candidate changed.
  static constexpr uint32_t kExpiryMs = 5000;
  /// Retry time of an asker waiting for the winner's confirmation.
  static constexpr uint32_t kClosedRetryMs = 100;
  /// A postponed request runs again after its retry time and this, at most kMaxPostponeMs.
  static constexpr uint32_t kPostponeSlackMs = 10;
  static constexpr uint32_t kMaxPostponeMs = 250;
  static constexpr const char16_t* kConfirmElectionName = u"ConfirmElection";
  static constexpr const char16_t* kDeclinePromotionName = u"DeclinePromotion";
  static constexpr const char16_t* kElectNewMasterName = u"ElectNewMaster";

  using ElectionKey = std::pair<uint32_t, uint32_t>;  // object, old master

  PromotionReferee() { SetClassId(kClassId); }
  bool BelongsToSessionSpace() override { return true; }
  bool IsDuplicatedToJoiningStations() override { return true; }

  /// A survivor's request: its candidate (itself) with its priority and window delay.
  ElectionAnswer OnElectNewMaster(DOHandle object, DOHandle oldMaster, uint8_t masterVersion, DOHandle candidate,
                                  uint8_t priority, uint16_t delayMs);
  /// The winner took the object over: the other askers may be answered.
  void OnConfirmElection(DOHandle object, DOHandle oldMaster);
  /// The winner could not take the object over: the next request opens a new election.
  void OnDeclinePromotion(DOHandle object, DOHandle oldMaster);
  /// Removes, in every referee of the store, the elections whose candidate is the station.
  static void OnStationRemoved(DOHandle station);
  /// The priority and window delay of the local station's candidate.
  static std::pair<uint8_t, uint16_t> LocalCandidacy(bool holdsRefereeMaster) {
    return holdsRefereeMaster ? std::pair<uint8_t, uint16_t>{kRefereeMasterPriority, 0}
                              : std::pair<uint8_t, uint16_t>{0, kOtherStationDelayMs};
  }

  const std::map<ElectionKey, Election>& GetElections() const { return elections_; }

 private:
  void RemoveCandidate(DOHandle station);

  std::map<ElectionKey, Election> elections_;
};

class _DOC_PromotionReferee : public DOClassTemplate<PromotionReferee, _DOC_RootDO> {
 public:
  explicit _DOC_PromotionReferee(uint32_t classId = PromotionReferee::kClassId);
  const char16_t* GetClassName() const override { return u"PromotionReferee"; }
  /// Runs the three referee methods; a request without an answer yet is postponed.
  void DispatchRMCCall(CallMethodOperation& call) override;
  /// Reads the elected station and version of "ElectNewMaster"; the other two return nothing.
  bool ReadRMCReturn(RMCReturn& call) override;

  uint16_t GetConfirmElectionID() const { return confirmElection_; }
  uint16_t GetDeclinePromotionID() const { return declinePromotion_; }
  uint16_t GetElectNewMasterID() const { return electNewMaster_; }

 private:
  uint16_t confirmElection_;
  uint16_t declinePromotion_;
  uint16_t electNewMaster_;
};

}  // namespace Corvane
