#pragma once
// The checkpoint persistence record: the world's data provider of checkpoint state,
// which the game discards between levels (created when missing, then destroyed).
//
//   if (zyn::DP_Checkpts::Get() == nullptr) zyn::DP_Checkpts::Create();
//   zyn::DP_Checkpts::Destroy();                  // the global is cleared

#include <cstdint>

namespace zyn {

class DP_Checkpts {
 public:
  /// Creates the record unless it exists; returns it.
  static DP_Checkpts* Create();
  /// The record, or null.
  static DP_Checkpts* Get();
  /// Destroys the record and clears the global (nothing when there is none).
  static void Destroy();
  /// Records destroyed so far (what a discard leaves behind).
  static uint32_t DestroyedCount();

 private:
  DP_Checkpts() = default;
};

}  // namespace zyn
