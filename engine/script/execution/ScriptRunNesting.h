#pragma once
// How deep script execution is nested on the main thread. Objects released while a script
// runs are freed only once the nesting is back to 0, and a full collection waits for it.
//
//   { zyn::ScopedScriptRun run;  ...run the contexts... }   // nesting + 1 inside

#include <cstdint>

namespace zyn {

/// 0 when no script execution context is running.
uint32_t GetScriptRunNesting();

/// Raises the nesting for its lifetime.
class ScopedScriptRun {
 public:
  ScopedScriptRun();
  ~ScopedScriptRun();
  ScopedScriptRun(const ScopedScriptRun&) = delete;
  ScopedScriptRun& operator=(const ScopedScriptRun&) = delete;
};

}  // namespace zyn
