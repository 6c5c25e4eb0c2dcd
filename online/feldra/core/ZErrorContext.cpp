#include "online/feldra/core/ZErrorContext.h"

#include <unistd.h>

namespace Feldra {
namespace {

uint32_t CallingThreadId() { return static_cast<uint32_t>(gettid()); }

ZError DefaultRecord() { return ZError{0, ZString("Ok")}; }

}  // namespace

ZErrorContext& ZErrorContext::Get() {
  // Kept for the process's life: any thread may record an error up to its last moment.
  static ZErrorContext* context = new ZErrorContext;
  return *context;
}

ZError ZErrorContext::GetLastError() {
  const uint32_t thread = CallingThreadId();
  std::lock_guard<std::mutex> guard(lock_);
  const ZError* error = errors_.Find(thread);
  return error ? *error : DefaultRecord();
}

void ZErrorContext::SetLastError(int32_t code, const ZString& message) { Store(code, message, true); }

void ZErrorContext::SetLastError(int32_t code) { Store(code, ZString(), false); }

void ZErrorContext::Store(int32_t code, const ZString& message, bool compareMessage) {
  const uint32_t thread = CallingThreadId();
  ZErrorCallback callback = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock_);
    const ZError* stored = errors_.Find(thread);
    const ZError current = stored ? *stored : DefaultRecord();
    if (current.code == code && (!compareMessage || current.message.Equals(message))) return;
    errors_.Set(thread, ZError{code, message});
    callback = callback_;
  }
  if (callback && code != 0) callback(thread, ZError{code, ZString()});
}

void ZErrorContext::SetErrorCallback(ZErrorCallback callback) {
  std::lock_guard<std::mutex> guard(lock_);
  callback_ = callback;
}

}  // namespace Feldra
