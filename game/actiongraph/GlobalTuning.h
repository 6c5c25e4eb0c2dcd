#pragma once
// The global tuning record: one tuning value whose default comes with the game's data and
// that level logic may override for a while (the global tuning node). The game shell installs
// the record it loads; the least one holds a default of 0 and no override.
//
//   const zyn::GlobalTuningData& tuning = zyn::GetGlobalTuning().Record();
//   float value = tuning.overrideActive != 0 ? tuning.overrideValue : tuning.defaultValue;

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct GlobalTuningData {
  float defaultValue = 0.0f;
  float overrideValue = 0.0f;
  uint8_t overrideActive = 0;
};

class GlobalTuning {
 public:
  virtual ~GlobalTuning() = default;
  virtual GlobalTuningData& Record() = 0;
};

class LeastGlobalTuning final : public GlobalTuning {
 public:
  GlobalTuningData& Record() override { return record_; }

 private:
  GlobalTuningData record_;
};

ServiceSlot<GlobalTuning>& GlobalTuningSlot();
inline GlobalTuning& GetGlobalTuning() { return GlobalTuningSlot().Get(); }

}  // namespace zyn
