/*
 * Runs one quick match as a stage machine: it searches, tries the found sessions in turn and, if
 * the criteria allow, creates a session instead. Session events record how an operation ended and
 * Update starts the next one, so Update must be called repeatedly during a run; a completed join
 * or any creation result finishes the run straight from the event. Finish hands the outcome to the
 * session, which deletes this object, so code that may reach it must not touch members afterwards.
 */
#include "game/net/session/matching/NetSessionDiscoveryProtocol.h"

#include <algorithm>

#include "engine/core/random/Random.h"
#include "game/net/session/NetSessionManagerBase.h"

namespace zyn {
namespace {

/// The manager searches, and a found session is joined, only from these states (none, idle).
constexpr uint16_t kLastIdleState = NetSessionManagerBase::kStateIdle;

}  // namespace

NetSessionDiscoveryProtocol::NetSessionDiscoveryProtocol(QuickMatchSession& session) : session_(session) {
  timeLimit_.useFrameClock = 1;
  retry_.useFrameClock = 1;
}

NetSessionDiscoveryProtocol::~NetSessionDiscoveryProtocol() { Reset(); }

// The game flow can shorten the limit but not extend it: 30 seconds stay 30, while 80 become 50.
float NetSessionDiscoveryProtocol::TimeLimitSeconds() {
  return std::min(GetMatchmakingServices().QuickMatchSeconds(), MatchmakingServices::kQuickMatchCapSeconds);
}

bool NetSessionDiscoveryProtocol::Start(const QuickMatchCriteria& criteria) {
  if (IsRunning()) return false;
  // A kind that neither searches nor creates would never reach an outcome.
  if (criteria.kind < QuickMatchCriteria::kKindSearchOnly || criteria.kind > QuickMatchCriteria::kKindCreateOnly) {
    return false;
  }
  Reset();
  // The run keeps its own copy because the search and creation steps change the mode and map in
  // it.
  criteria_ = std::make_unique<QuickMatchCriteria>(criteria);
  timeLimit_.SetTimeoutSeconds(TimeLimitSeconds());
  retry_.SetTimeoutSeconds(0.0f);
  callback_ = std::make_unique<Callback2P<NetSessionDiscoveryProtocol, void, dtp::SessionEvent, void*>>(
      this, &NetSessionDiscoveryProtocol::OnSessionEvent);
  // Subscribed before the first operation starts, so that an event raised at once is not missed.
  session_.Subscribe(dtp::kEverySessionEvent, callback_.get());
  telemetry_.startTimeMs = timeLimit_.GetTime();
  if (criteria.kind == QuickMatchCriteria::kKindCreateOnly) {
    Create();
  } else {
    Search();
  }
  // True means the run was accepted; it may already have finished by now.
  return true;
}

void NetSessionDiscoveryProtocol::SetMode(uint32_t mode) { criteria_->params.SetGameMode(mode, true); }

void NetSessionDiscoveryProtocol::SelectSearchMode() {
  switch (criteria_->modeSelection) {
    case QuickMatchCriteria::kKeepFirstThenRandom:
      // The first search keeps the caller's mode, as no search has been counted yet.
      if (searches_ > 0) SetMode(modes_.Draw());
      break;
    case QuickMatchCriteria::kRandomEverySearch:
      SetMode(modes_.Draw());
      break;
    case QuickMatchCriteria::kRandomWithoutRepetition:
      SetMode(modes_.DrawWithoutRepetition());
      break;
    default:
      break;
  }
}

void NetSessionDiscoveryProtocol::Search() {
  // During the pause the stage stays as it is, so the next Update tries again.
  if (!retry_.HasExpired()) return;
  // Built once per run, so that draws without repetition carry over from one search to the next.
  if (!modesBuilt_) {
    modes_.Build();
    modesBuilt_ = true;
  }
  SelectSearchMode();
  // A refused start ends the whole run; only a search that began and then failed is repeated.
  const bool accepted = session_.GetCurrentStateId() <= kLastIdleState && session_.StartSearch(criteria_->params);
  if (!accepted) {
    ++telemetry_.failedSearches;
    stage_ = kIdle;
    Finish(false);
    return;
  }
  ++searches_;
  ++telemetry_.searches;
  retry_.SetTimeoutSeconds(GetMatchmakingServices().QuickMatchRetrySeconds());
  stage_ = kSearching;
}

// Each event counts only in the stage that waits for it, so events of other operations are
// ignored. A lost join moves on to the next result: after index 0 fails, Update tries index 1.
void NetSessionDiscoveryProtocol::OnSessionEvent(dtp::SessionEvent event, void* /*data*/) {
  if (stage_ == kSearching && event == dtp::kSessionSearchFinished) {
    telemetry_.sessionsFound += session_.GetFoundSessionCount();
    nextIndex_ = 0;
    stage_ = kSearchDone;
  } else if (stage_ == kSearching && event == dtp::kSessionSearchFailed) {
    ++telemetry_.failedSearches;
    stage_ = kSearchFailed;
  } else if (stage_ == kJoining && event == dtp::kSessionJoined) {
    telemetry_.joined = true;
    Finish(true);
  } else if (stage_ == kJoining && (event == dtp::kSessionLeftWithReason || event == dtp::kSessionLeft)) {
    ++telemetry_.failedJoins;
    ++nextIndex_;
    stage_ = kSearchDone;
  } else if (stage_ == kCreating &&
             (event == dtp::kSessionCreated || event == dtp::kSessionCreateFailed ||
              event == dtp::kSessionCreateCancelled)) {
    telemetry_.created = event == dtp::kSessionCreated;
    Finish(telemetry_.created);
  }
}

void NetSessionDiscoveryProtocol::Update() {
  if (stage_ == kSearchFailed) {
    if (TryNext()) Search();
  } else if (stage_ == kSearchDone) {
    // TryNext comes first so that a cancel or the time limit takes effect even while the manager
    // is still leaving a session. If it returns false, this object may be gone, and the state must
    // not be read.
    if (TryNext() && session_.GetCurrentStateId() <= kLastIdleState) JoinNext();
  }
}

bool NetSessionDiscoveryProtocol::IsTimedOut() {
  if (timeLimit_.HasExpired()) return true;
  if (criteria_->kind != QuickMatchCriteria::kKindSearchThenCreate || stage_ != kSearchFailed) return false;
  if (criteria_->modeSelection == QuickMatchCriteria::kRandomWithoutRepetition) return modesBuilt_ && modes_.IsEmpty();
  // Reached only when a search has failed or its results are used up. With a count of 3, the third
  // such search leads to creating a session.
  return searches_ >= GetMatchmakingServices().QuickMatchSearchCount();
}

bool NetSessionDiscoveryProtocol::TryNext() {
  if (cancelled_) {
    Finish(false);
    return false;
  }
  if (!IsTimedOut()) return true;
  timeLimit_.SetTimeoutSeconds(TimeLimitSeconds());
  if (criteria_->kind == QuickMatchCriteria::kKindSearchThenCreate) {
    Create();
  } else {
    Finish(false);
  }
  return false;
}

void NetSessionDiscoveryProtocol::JoinNext() {
  const NetSessionParams* found = session_.GetFoundSession(nextIndex_);
  if (found != nullptr && session_.JoinSessionFromSearch(*found, GetMatchmakingServices().CurrentUserIndex())) {
    telemetry_.joinStartTimeMs = timeLimit_.GetTime();
    stage_ = kJoining;
  } else {
    // No result left, or a refused join: the remaining results are dropped and a new search
    // follows.
    stage_ = kSearchFailed;
  }
}

void NetSessionDiscoveryProtocol::Create() {
  MatchmakingServices& services = GetMatchmakingServices();
  if (criteria_->randomMode != 0) {
    // A fresh list, because the run's own may have been used up by draws without repetition.
    WeightedGameModes all;
    all.Build();
    SetMode(all.Draw());
  }
  NetSessionParams& params = criteria_->params;
  const uint32_t maps = services.GetMapCount(params.gameMode);
  // The check for zero maps keeps the random draw from being asked for a number below 0.
  params.SetMap(0, maps > 0 ? services.GetMapId(params.gameMode, GlobalRandom().NextBelow(maps)) : NetSessionParams::kNoMap);
  if (session_.CreateSession(params, services.CurrentUserIndex())) {
    stage_ = kCreating;
  } else {
    Finish(false);
  }
}

void NetSessionDiscoveryProtocol::Finish(bool success) {
  // A failed run leaves no network behind; a joined or created session keeps its own.
  if (!success) session_.StopComLayer();
  telemetry_.searches = searches_;
  telemetry_.cancelled = cancelled_;
  telemetry_.success = success;
  telemetry_.endTimeMs = timeLimit_.GetTime();
  GetMatchmakingServices().SendQuickMatchTelemetry(telemetry_);
  // Worked out before Reset, which clears the cancel flag. Success is tested first, so a join that
  // completes despite a cancel still counts as a success.
  const dtp::SessionEvent outcome =
      success ? dtp::kQuickMatchSucceeded : (cancelled_ ? dtp::kQuickMatchCancelled : dtp::kQuickMatchFailed);
  QuickMatchSession& session = session_;
  Reset();
  // Last: the session deletes this protocol.
  session.StopQuickMatch(outcome);
}

void NetSessionDiscoveryProtocol::Cancel() {
  if (!IsRunning() || cancelled_) return;
  // Set first: cancelling may end the operation, and with it this run, at once.
  cancelled_ = true;
  // In the other stages no operation is pending, and the next Update finds the flag in TryNext.
  if (stage_ == kSearching || stage_ == kJoining || stage_ == kCreating) session_.CancelCurrentOperation();
}

void NetSessionDiscoveryProtocol::Reset() {
  if (callback_ != nullptr) {
    // The session must let go of the callback before it is freed, also when the destructor gets
    // here during a run.
    session_.Unsubscribe(callback_.get());
    callback_.reset();
  }
  criteria_.reset();
  timeLimit_ = GameTimer();
  // Assigning a new timer drops the clock choice, so it is set again and then copied to the retry
  // timer.
  timeLimit_.useFrameClock = 1;
  retry_ = timeLimit_;
  modes_.Clear();
  modesBuilt_ = false;
  searches_ = 0;
  nextIndex_ = 0;
  cancelled_ = false;
  telemetry_ = QuickMatchTelemetry();
  stage_ = kIdle;
}

}  // namespace zyn
