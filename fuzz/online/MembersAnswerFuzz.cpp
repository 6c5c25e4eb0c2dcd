// Reads arbitrary bytes as a members-service answer value (lines "name=text") into an
// account and its error list: no crash, no read outside the input, every text terminated
// within its field, every recorded code known or 1, and each code once.
//
//   cmake --build build/fuzz --target fuzz_members_answer
//   build/fuzz/fuzz/fuzz_members_answer -max_total_time=120 -detect_leaks=0

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "game/player/profile/KVRAccount.h"

namespace {

class LineValue final : public zyn::KVRResultValue {
 public:
  LineValue(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    while (at <= text.size()) {
      const size_t end = std::min(text.find('\n', at), text.size());
      const std::string line = text.substr(at, end - at);
      const size_t equals = line.find('=');
      if (equals != std::string::npos) children_.emplace(line.substr(0, equals), line.substr(equals + 1));
      at = end + 1;
    }
  }
  const char* FindChildText(const char* name) const override {
    const auto found = children_.find(name);
    return found != children_.end() ? found->second.c_str() : nullptr;
  }

 private:
  std::map<std::string, std::string> children_;
};

template <size_t Size>
void MustBeTerminated(const char (&field)[Size]) {
  if (memchr(field, '\0', Size) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const LineValue value(data, size);
  zyn::KVRAccount account;
  account.ReadAll(&value);
  account.ReadIdentity(&value);
  account.errors.Parse(&value);
  MustBeTerminated(account.email);
  MustBeTerminated(account.nickname);
  MustBeTerminated(account.identityCode);
  MustBeTerminated(account.socialToken);
  MustBeTerminated(account.socialUserId);
  const auto& codes = account.errors.Codes();
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] != zyn::KVRErrors::kGenericErrorCode && !zyn::KVRErrors::IsKnownCode(codes[i])) std::abort();
    if (std::count(codes.begin(), codes.end(), codes[i]) != 1) std::abort();
  }
  return 0;
}
