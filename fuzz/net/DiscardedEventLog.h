#pragma once
// The kit's event log sent nowhere, so a fuzz run spends no time writing lines.

#include "net/kit/log/Log.h"
#include "net/kit/log/LogDevice.h"

namespace fuzz_net {

class DiscardingLogDevice final : public Corvane::LogDevice {
 public:
  void Output(const Corvane::String&) override {}
};

inline void DiscardEventLog() { Corvane::EventLog::GetInstance().SetDevice(new DiscardingLogDevice, true); }

}  // namespace fuzz_net
