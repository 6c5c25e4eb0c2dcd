#pragma once
// A query of the recording Direct3D 9 device. An occlusion query is begun and ended through
// Issue; once ended it answers the device's next scripted result for its type (a count of
// pixels, after as many not-ready reads as the script asks), else 0 at once. Reads never wait.
//
//   platform::d3d::Query9* query = nullptr;
//   device->CreateQuery(platform::d3d::kQueryType9Occlusion, &query);
//   query->Issue(platform::d3d::kIssue9Begin);  ... draws ...  query->Issue(platform::d3d::kIssue9End);
//   uint32_t pixels = 0;
//   if (query->GetData(&pixels, sizeof pixels, 0) == platform::d3d::kOk) ...   // kFalse: not yet

#include <cstdint>

#include "platform/d3d/RecordedObject.h"
#include "platform/d3d/ResultCodes.h"

namespace platform::d3d {

/// Query types the device makes.
constexpr uint32_t kQueryType9Occlusion = 9;
/// Issue flags.
constexpr uint32_t kIssue9End = 1;
constexpr uint32_t kIssue9Begin = 2;

/// What an ended query answers: its value after `lateReads` reads that find it not ready.
struct ScriptedQuery9Result {
  uint32_t value;
  uint32_t lateReads;
};

class Device9;

class Query9 final : public RecordedObject {
 public:
  Query9(Device9* device, uint32_t type) : device_(device), type_(type) {}
  uint32_t GetType() const { return type_; }
  /// Begins (kIssue9Begin) or ends (kIssue9End) the query; ending takes its answer.
  /// kError9InvalidCall for any other flag or an end without a begin.
  Result Issue(uint32_t flags);
  /// kOk with the answer's bytes (at most four); kFalse while not ready; kError9InvalidCall
  /// before the query was ended.
  Result GetData(void* data, uint32_t bytes, uint32_t flags);
  bool IsBegun() const { return begun_; }

 private:
  Device9* device_;
  uint32_t type_;
  bool begun_ = false;
  bool ended_ = false;
  ScriptedQuery9Result answer_{0, 0};
};

}  // namespace platform::d3d
