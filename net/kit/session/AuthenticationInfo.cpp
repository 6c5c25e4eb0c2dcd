#include "net/kit/session/AuthenticationInfo.h"

#include "net/kit/log/Log.h"
#include "net/kit/session/KitSettings.h"
#include "net/kit/text/String.h"

namespace Corvane {

AuthenticationInfo AuthenticationInfo::MakeLocal(uint32_t productA, uint32_t productB) {
  AuthenticationInfo info;
  info.versionMajor_ = kVersionMajor;
  info.versionMinor_ = kVersionMinor;
  info.versionThird_ = kVersionThird;
  info.productA_ = productA;
  info.productB_ = productB;
  info.tagSum_ = ComputeTagSum();
  info.optionMask_ = GetKitSettings().localOptionMask;
  info.strict_ = true;
  return info;
}

uint32_t AuthenticationInfo::ComputeTagSum() {
  uint32_t sum = 0;
  for (const char16_t* unit = GetProductTag(); unit != nullptr && *unit != u'\0'; ++unit) sum += *unit;
  return sum;
}

bool AuthenticationInfo::Write(ByteStream& stream) {
  tagSum_ = ComputeTagSum();
  return stream.AppendValue(versionMajor_) && stream.AppendValue(versionMinor_) && stream.AppendValue(versionThird_) &&
         stream.AppendValue(productA_) && stream.AppendValue(productB_) && stream.AppendValue(tagSum_) &&
         stream.AppendValue(optionMask_);
}

bool AuthenticationInfo::Read(ByteStream& stream, bool trace) {
  const bool read = stream.ExtractValue(versionMajor_) && stream.ExtractValue(versionMinor_) &&
                    stream.ExtractValue(versionThird_) && stream.ExtractValue(productA_) &&
                    stream.ExtractValue(productB_) && stream.ExtractValue(tagSum_) && stream.ExtractValue(optionMask_);
  if (trace && EventLog::GetInstance().Passes(kLogInfo)) {
    String text;
    text.Format("Authentication info: %d,%d,%d,%d,%d,%d", versionMajor_, versionMinor_, versionThird_,
                static_cast<int>(productA_), static_cast<int>(productB_), static_cast<int>(tagSum_));
    EventLog::GetInstance().PrintText(kLogInfo, text.GetText());
  }
  return read;
}

bool AuthenticationInfo::IsCompatible(const AuthenticationInfo& peer) {
  tagSum_ = ComputeTagSum();
  if (strict_) {
    if (versionMajor_ != peer.versionMajor_ || versionMinor_ != peer.versionMinor_) return false;
    if (productA_ != peer.productA_) return false;
    if ((productB_ & kProductBHighMask) != (peer.productB_ & kProductBHighMask)) return false;
  }
  if ((peer.optionMask_ & ~GetKitSettings().acceptedOptionMask) != 0) return false;
  if ((peer.optionMask_ & kOptionAnyTag) == 0 && peer.tagSum_ != tagSum_) return false;
  return true;
}

}  // namespace Corvane
