/*
 * Prints text and number into a buffer one character over the limit, then copies out only the
 * length the formatter returns.
 */
#include "engine/render/dx11/PCDX11DisplayInfo.h"

#include <vector>

#include "engine/core/log/WideFormat.h"

namespace zyn {

std::u16string NumberedName(const std::string& text, uint32_t number, size_t characters) {
  std::vector<char16_t> name(characters + 1);
  const size_t length = FormatWide(name.data(), name.size(), u"%hs (%u)", text.c_str(), number);
  return std::u16string(name.data(), length);
}

}  // namespace zyn
