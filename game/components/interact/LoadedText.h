#pragma once
// A zero-terminated text named by loaded data, held against the section that carries it.
//
//   if (!zyn::LoadedTextFits(profile.name, section, size)) ...   // refused

#include <cstddef>
#include <cstdint>

namespace zyn {

/// True for null, or a text whose terminator lies inside [section, section + size).
inline bool LoadedTextFits(const char* text, const void* section, size_t size) {
  if (text == nullptr) return true;
  const auto* begin = static_cast<const char*>(section);
  if (text < begin || text >= begin + size) return false;
  for (const char* at = text; at < begin + size; ++at)
    if (*at == '\0') return true;
  return false;
}

}  // namespace zyn
