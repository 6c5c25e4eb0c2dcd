#include "engine/core/text/EnumDescriptor.h"

#include <cstring>

namespace zyn {

const char* EnumDescriptor::NameOf(int32_t value, int32_t skip) const {
  if (table == nullptr) return nullptr;
  for (const EnumPair* pair = table; pair->name != nullptr; ++pair) {
    if (pair->value != value) continue;
    // A skip longer than the name stops at its end rather than reading past it.
    const size_t length = std::strlen(pair->name);
    const size_t advance = skip <= 0 ? 0 : (size_t(skip) < length ? size_t(skip) : length);
    return pair->name + advance;
  }
  return nullptr;
}

}  // namespace zyn
