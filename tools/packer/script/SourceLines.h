#pragma once
// Small pieces shared by the readers of the readable data sources: a failure that records
// what went wrong, and a number in decimal or 0x hexadecimal checked against a range.
//
//   long long frames = 0;
//   if (!ReadNumber(in, 1, kMostFrames, &frames)) return Fail(problem, "expected clip ID FRAMES STEP");

#include <cstdlib>
#include <sstream>
#include <string>

namespace packer {

/// Records `what` as the problem; always false, so a reader can return it.
inline bool Fail(std::string* problem, const std::string& what) {
  *problem = what;
  return false;
}

/// The next token as a whole number within [low, high]; false (nothing stored) otherwise.
inline bool ReadNumber(std::istringstream& in, long long low, long long high, long long* value) {
  std::string token;
  if (!(in >> token)) return false;
  char* end = nullptr;
  const long long parsed = std::strtoll(token.c_str(), &end, 0);
  if (end == token.c_str() || *end != '\0' || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

}  // namespace packer
