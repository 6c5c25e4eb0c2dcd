#pragma once
// A result code with the place that made it.
//
//   Corvane::Result result(Corvane::kOutcomeErrorCallTimeout);
//   if (result == false) Trace(..., Corvane::GetOutcomeName(result.GetCode()));

#include <cstdint>

#include "net/kit/errors/ResultCodes.h"

namespace Corvane {

class Result {
 public:
  /// "UnknownOutcome".
  Result() : code_(kOutcomeUnknown), line_(kDefaultLine) {}
  explicit Result(uint32_t code) : code_(code), line_(kCodeLine) {}
  Result(uint32_t code, const char16_t* file, uint32_t line) : code_(code), file_(file), line_(line) {}

  uint32_t GetCode() const { return code_; }
  const char16_t* GetFile() const { return file_; }
  uint32_t GetLine() const { return line_; }
  /// True when the code reports success (bit 31 clear).
  bool IsSuccess() const { return IsSuccessCode(code_); }

  /// Equal codes; the place is not compared.
  bool operator==(const Result& other) const { return code_ == other.code_; }
  /// True when the success test gives `success`.
  bool operator==(bool success) const { return IsSuccess() == success; }

 private:
  static constexpr uint32_t kDefaultLine = 20;
  static constexpr uint32_t kCodeLine = 27;

  uint32_t code_;
  const char16_t* file_ = u"Result";
  uint32_t line_;
};

}  // namespace Corvane
