/*
 * Derives the names of an array's index and pool; a 112-character name with a 13-character suffix
 * takes 126 bytes, terminator included.
 */
#include "engine/instance/componentcore/SparseArray.h"

#include <cstdio>
#include <cstring>

namespace zyn {

void CopySuffixedArrayName(char (&field)[kComponentNameBytes], const char* name, const char* suffix) {
  if (std::strlen(name) > kLongestSuffixedArrayName) {
    CopyArrayName(field, name);
    return;
  }
  std::snprintf(field, kComponentNameBytes, "%s%s", name, suffix);
}

}  // namespace zyn
