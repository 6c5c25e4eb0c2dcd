#pragma once
// The one holder of the game options in force: it fetches an options set on request, keeps
// the default set for its refresh time (60 minutes unless the set says otherwise) and tells
// one waiting listener when the options have arrived, whether the fetch worked or not.
//
//   zyn::CreateBalancingTool();                                   // start-up
//   if (zyn::GetBalancingTool()->RefreshDefault(&menu)) ...       // menu.OnOptionsArrived() later
//   int32_t delay = zyn::GetBalancingTool()->GetOptions().GetInt(zyn::GameOptions::kDelayBetweenSearches);

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/refcount/RCObject.h"
#include "online/GameOptions.h"
#include "online/GameOptionsRequest.h"
#include "online/OLRequest.h"
#include "online/OnlineClock.h"

namespace zyn {

/// Told once when the options it waited for have arrived.
class BalancingListener {
 public:
  virtual void OnOptionsArrived() = 0;

 protected:
  ~BalancingListener() = default;
};

class BalancingTool {
 public:
  static constexpr int32_t kDefaultSet = GameOptionsRequest::kDefaultSet;
  static constexpr double kSecondsPerMinute = 60.0;

  /// The defaults in force; the refresh period starts now.
  BalancingTool();
  virtual ~BalancingTool() = default;
  BalancingTool(const BalancingTool&) = delete;
  BalancingTool& operator=(const BalancingTool&) = delete;

  /// Asks for the set unless it is held (the default set: held and not yet due for its
  /// refresh). True when the listener (may be null) will be told: a request for that set is
  /// in flight or was sent now; false when the options in force stand.
  bool Request(int32_t setId, BalancingListener* listener);
  bool RefreshDefault(BalancingListener* listener) { return Request(kDefaultSet, listener); }
  /// Forgets the waiting listener when it is this one.
  void CancelListener(BalancingListener* listener);
  /// Whether a fetch of the set is due.
  bool NeedsRefresh(int32_t setId) const;

  const GameOptions& GetOptions() const { return options_; }
  const GameOptionsRequest* GetPendingRequest() const { return pending_.Get(); }

 private:
  void OnOptionsReceived(zynOL::RequestResult result, OLRequest* request);

  RCObjectRef<GameOptionsRequest> pending_;
  GameOptions options_;
  Callback2P<BalancingTool, void, zynOL::RequestResult, OLRequest*> completion_;
  BalancingListener* listener_ = nullptr;
  OnlineStopwatch refreshWatch_;
};

/// Fills the option defaults and makes the process's tool; false when it exists already.
bool CreateBalancingTool();
/// The process's tool, or null before CreateBalancingTool.
BalancingTool* GetBalancingTool();

}  // namespace zyn
