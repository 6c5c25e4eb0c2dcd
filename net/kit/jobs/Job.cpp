#include "net/kit/jobs/Job.h"

#include "net/kit/log/Log.h"

namespace Corvane {

Job::Job(const char16_t* /*name*/) {}

void Job::Trace(const char16_t* supplement) {
  StringStream text;
  text.Append(GetName());
  if (supplement != nullptr) text.Append(", suppl=").Append(supplement);
  TraceLog::GetInstance().PrintText(0, text.GetText());
}

void Job::Complete() { Finish(); }

bool Job::Finish() {
  state_ = kCompleted;
  if (callback_ == nullptr) return true;
  return callback_(this, &argument_);
}

void Job::RunOnce(Time deadline) {
  deadline_ = deadline;
  Run();
  if (state_ == kRunning) Complete();
  ++runCount_;
}

}  // namespace Corvane
