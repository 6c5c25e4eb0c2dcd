#include "engine/file/LocalizedText.h"
#include "game/shell/settings/PCConfigBase.h"

namespace zyn {
namespace {
constexpr int32_t kLastTextId = 62;
constexpr int32_t kFirstLocalizedKey = 36;
constexpr const char* kInvalidText = "Invalid String ID";
}  // namespace

std::string PCConfigDefaultLocalization::GetText(int32_t id) const {
  if (id < 0 || id > kLastTextId) return kInvalidText;
  return GetLocalizedStringByKey(id + kFirstLocalizedKey);
}

std::string PCConfigDefaultLocalization::GetDisplayText(int32_t id) const {
  if (id < 0 || id > kLastTextId) return kInvalidText;
  return GetLocalizedStringForDisplay(id + kFirstLocalizedKey);
}

}  // namespace zyn
