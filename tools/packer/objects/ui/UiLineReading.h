#pragma once
// What the UI record writers' line readers share: a refusal with its problem, the end of a
// line, and a whole number that is one whole token within its type's range.
//
//   uint16_t id = 0;
//   if (!ui_lines::ReadWhole(in, &id) || !ui_lines::LineEnds(in)) return ui_lines::Refuse(problem, "expected ID");

#include <cstdlib>
#include <istream>
#include <limits>
#include <string>

namespace packer::ui_lines {

inline bool Refuse(std::string* problem, const std::string& text) {
  *problem = text;
  return false;
}

inline bool LineEnds(std::istream& in) {
  std::string rest;
  return !(in >> rest);
}

/// "0.5" is no whole number; a value outside T's range is refused.
template <class T>
bool ReadWhole(std::istream& in, T* value) {
  std::string token;
  if (!(in >> token)) return false;
  char* end = nullptr;
  const long long parsed = std::strtoll(token.c_str(), &end, 0);
  if (end == token.c_str() || *end != '\0' || parsed < static_cast<long long>(std::numeric_limits<T>::min()) ||
      parsed > static_cast<long long>(std::numeric_limits<T>::max()))
    return false;
  *value = static_cast<T>(parsed);
  return true;
}

}  // namespace packer::ui_lines
