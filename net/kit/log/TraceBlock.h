#pragma once
// A block of the trace log: the lines written while it stands are indented by one more
// level (two spaces).
//
//   {
//     Corvane::TraceBlock block;
//     Corvane::TraceLog::GetInstance().Print("inside");   // "  inside"
//   }

#include <cstdint>

#include "net/kit/log/Log.h"
#include "net/kit/log/OutputFormat.h"

namespace Corvane {

class TraceBlock {
 public:
  static constexpr uint32_t kIndent = 2;

  TraceBlock() : format_(TraceLog::GetInstance().GetOutputFormat()) {
    if (format_ != nullptr) format_->IncreaseIndent(kIndent);
  }
  ~TraceBlock() {
    if (format_ != nullptr) format_->DecreaseIndent(kIndent);
  }
  TraceBlock(const TraceBlock&) = delete;
  TraceBlock& operator=(const TraceBlock&) = delete;

 private:
  OutputFormat* format_;
};

}  // namespace Corvane
