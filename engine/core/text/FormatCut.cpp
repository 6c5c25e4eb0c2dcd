#include "engine/core/text/FormatCut.h"

#include <cstdio>

namespace zyn {

int FormatCut(char* out, size_t size, const char* format, va_list args) {
  // vsnprintf returns the length it needed, not how much it wrote.
  const int needed = vsnprintf(out, size + 1, format, args);
  if (needed < 0 || static_cast<size_t>(needed) > size) return -1;
  return needed;
}

}  // namespace zyn
