#pragma once
// Whole section files fed through the section loader the way the game reads them: from a
// memory file system on top, relocated, then loaded and constructed by the installed section
// handlers. A fatal error ends the input (the handler throws and the harness catches it) and
// the file it cut short is released as far as that goes; every input loads under a fresh path.
//
//   static fuzz::SectionFileHarness harness;              // once per process
//   void* primary = nullptr;
//   zyn::ResolveObject* file = harness.Load("crate", data, size, &primary);
//   ...                                                   // use what was accepted
//   harness.Release(file);
//
// Seeds: with VALLORN_FUZZ_SEEDS naming a folder, LLVMFuzzerInitialize writes the packer's
// sample data of the target's kind there (WriteSeed), converted from the sources in data/.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resource/ResolveLoader.h"
#include "tests/engine/resource/MemoryFileSystem.h"

namespace fuzz {

class SectionFileHarness {
 public:
  /// Throws on fatal errors, starts the loader on "data\" with the generic handlers and
  /// puts the memory file system on top.
  SectionFileHarness();

  /// Loads `size` bytes as "data\<name>N.drm" (N fresh); null when a fatal error stopped it
  /// or it did not finish. `primary` (optional) receives the primary section's data.
  zyn::ResolveObject* Load(const std::string& name, const uint8_t* data, size_t size, void** primary = nullptr);
  /// Releases a file Load answered (null: nothing) and drops its bytes.
  void Release(zyn::ResolveObject*& file);
  /// Runs `step`; false when it ended in a fatal error.
  template <typename Step>
  bool Survives(Step&& step) {
    try {
      step();
      return true;
    } catch (const Fatal&) {
      return false;
    }
  }

  /// Thrown by the fatal-error handler.
  struct Fatal {};

  zyn::test::MemoryFileSystem files;

 private:
  uint64_t counter_ = 0;
};

/// The sample source `relative` under the project's data folder, converted by the packer
/// (empty when it cannot be read or converted).
std::vector<uint8_t> ConvertedSample(const std::string& relative);
/// Writes `bytes` as the file `name` in `folder`.
void WriteSeed(const char* folder, const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace fuzz
