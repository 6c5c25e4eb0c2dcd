#pragma once
// Each thread's last error: a result code and an optional message, kept per thread id
// for the library's lifetime. A callback the game installs hears every new error (code
// not 0) on the thread that set it, after the lock is released.
//
//   Feldra::ZErrorContext::Get().SetLastError(Feldra::kResultParsingFailed);
//   int32_t code = Feldra::ZErrorContext::Get().GetLastError().code;

#include <cstdint>
#include <mutex>

#include "online/feldra/core/containers/TMap.h"
#include "online/feldra/core/text/ZString.h"

namespace Feldra {

struct ZError {
  int32_t code = 0;
  ZString message;  // null when there is none

};

using ZErrorCallback = void (*)(uint32_t threadId, const ZError& error);

class ZErrorContext : public ZObject {
 public:
  /// The one context, made on first use.
  static ZErrorContext& Get();

  /// The calling thread's record, or {0, "Ok"} when it has none.
  ZError GetLastError();
  /// Stores {code, message} for the calling thread unless it holds exactly that already.
  void SetLastError(int32_t code, const ZString& message);
  /// Stores {code} for the calling thread unless it holds that code already.
  void SetLastError(int32_t code);
  void SetErrorCallback(ZErrorCallback callback);

 private:
  ZErrorContext() = default;
  void Store(int32_t code, const ZString& message, bool compareMessage);

  std::mutex lock_;
  TMap<uint32_t, ZError> errors_{16};
  ZErrorCallback callback_ = nullptr;
};

}  // namespace Feldra
