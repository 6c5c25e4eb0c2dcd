#pragma once
// Small pieces shared by the readers of the readable data sources: a failure that records
// what went wrong, a number in decimal or 0x hexadecimal checked against a range, a float,
// a size, a list of non-zero words, and the end of a line.
//
//   long long frames = 0;
//   if (!ReadNumber(in, 1, kMostFrames, &frames)) return Fail(problem, "expected clip ID FRAMES STEP");

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace packer {

// Angles in source lines are written in degrees.
inline constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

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

/// ReadNumber into a narrower whole-number field.
template <typename T>
bool Read(std::istringstream& in, T* value, long long low, long long high) {
  long long parsed = 0;
  if (!ReadNumber(in, low, high, &parsed)) return false;
  *value = static_cast<T>(parsed);
  return true;
}

/// Read, when a token is left; nothing left keeps the value and answers true.
template <typename T>
bool ReadOptional(std::istringstream& in, T* value, long long low, long long high) {
  if ((in >> std::ws).peek() == std::char_traits<char>::eof()) return true;
  return Read(in, value, low, high);
}

/// The next token as a float; false (the value undefined) when it is not one.
inline bool ReadFloat(std::istringstream& in, float* value) {
  std::string token;
  if (!(in >> token)) return false;
  char* end = nullptr;
  *value = std::strtof(token.c_str(), &end);
  return end != token.c_str() && *end == '\0';
}

/// The next token as a finite float of at least 0 (and at most `high`).
inline bool ReadSize(std::istringstream& in, float* value, float high = std::numeric_limits<float>::max()) {
  return ReadFloat(in, value) && std::isfinite(*value) && *value >= 0.0f && *value <= high;
}

/// The rest of the line as signed 32-bit words, at least one (and with `nonZero` none of
/// them 0), appended to `out`; false (nothing appended) otherwise.
inline bool ReadWordList(std::istringstream& in, std::vector<int32_t>* out, bool nonZero) {
  std::vector<int32_t> read;
  int32_t word = 0;
  while ((in >> std::ws).peek() != std::char_traits<char>::eof()) {
    if (!Read(in, &word, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()) ||
        (nonZero && word == 0))
      return false;
    read.push_back(word);
  }
  if (read.empty()) return false;
  out->insert(out->end(), read.begin(), read.end());
  return true;
}

/// True when nothing but blanks is left.
inline bool AtEnd(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

}  // namespace packer
