/*
 * Steps a query from begun to ended to readable: ending it fetches the device's answer once, and
 * reads then count down that stored copy.
 */
#include "platform/d3d/RecordingQuery9.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d/RecordingDevice9.h"

namespace platform::d3d {

Result Query9::Issue(uint32_t flags) {
  if (flags == kIssue9Begin) {
    begun_ = true;
    return kOk;
  }
  if (flags != kIssue9End || !begun_) return kError9InvalidCall;
  begun_ = false;
  ended_ = true;
  answer_ = device_->TakeQueryResult(type_);
  return kOk;
}

Result Query9::GetData(void* data, uint32_t bytes, uint32_t /*flags*/) {
  if (!ended_) return kError9InvalidCall;
  // With lateReads at 2, two reads return kFalse and leave data untouched; the third returns kOk.
  if (answer_.lateReads > 0) {
    --answer_.lateReads;
    return kFalse;
  }
  if (data != nullptr) std::memcpy(data, &answer_.value, std::min<uint32_t>(bytes, sizeof(answer_.value)));
  return kOk;
}

}  // namespace platform::d3d
