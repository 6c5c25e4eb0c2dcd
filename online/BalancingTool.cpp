#include "online/BalancingTool.h"

#include <memory>

namespace zyn {
namespace {

std::unique_ptr<BalancingTool>& ProcessTool() {
  static std::unique_ptr<BalancingTool> tool;  // lives to the end of the process
  return tool;
}

}  // namespace

BalancingTool::BalancingTool() : completion_(this, &BalancingTool::OnOptionsReceived) { refreshWatch_.Restart(); }

bool BalancingTool::NeedsRefresh(int32_t setId) const {
  if (setId != kDefaultSet) return setId != options_.GetSetId();
  if (options_.GetSetId() == GameOptions::kNeverReceived) return true;
  const double refreshSeconds = options_.GetInt(GameOptions::kRefreshTimeInMinutes) * kSecondsPerMinute;
  return refreshWatch_.ElapsedSeconds() >= refreshSeconds;
}

bool BalancingTool::Request(int32_t setId, BalancingListener* listener) {
  if (pending_) {
    const int32_t state = pending_->GetState();
    if (state >= OLRequest::kWaiting && state <= OLRequest::kCompleted && pending_->GetSetId() == setId) {
      listener_ = listener;
      return true;
    }
  }
  if (!NeedsRefresh(setId)) return false;
  listener_ = listener;
  pending_ = RequestGameOptions(setId, &completion_);
  return true;
}

void BalancingTool::CancelListener(BalancingListener* listener) {
  if (listener_ == listener) listener_ = nullptr;
}

void BalancingTool::OnOptionsReceived(zynOL::RequestResult result, OLRequest* request) {
  if (request == nullptr || request != pending_.Get()) return;
  if (result == zynOL::kResultSuccess) options_.Assign(pending_->GetOptions());
  // The default set is kept for its refresh time; a specific set holds until another is asked for.
  if (pending_->GetSetId() == kDefaultSet) {
    refreshWatch_.Restart();
  } else {
    refreshWatch_.Clear();
  }
  // Released before the listener hears, so a request it makes at once stands.
  pending_ = nullptr;
  BalancingListener* listener = listener_;
  listener_ = nullptr;
  if (listener != nullptr) listener->OnOptionsArrived();
}

bool CreateBalancingTool() {
  std::unique_ptr<BalancingTool>& tool = ProcessTool();
  if (tool != nullptr) return false;
  InitGameOptionDefaults();
  tool = std::make_unique<BalancingTool>();
  return true;
}

BalancingTool* GetBalancingTool() { return ProcessTool().get(); }

}  // namespace zyn
