#pragma once
// The checkpoint record (`DP_Checkpts`): a data provider of checkpoint state with an
// origin, its three axes and an empty circular list of nodes; this build keeps no
// checkpoint data in it. One sits in the debug primitive sink; another, the checkpoint
// persistence record, is made and discarded by the game between levels.
//
//   if (zyn::DP_Checkpts::Get() == nullptr) zyn::DP_Checkpts::Create();
//   zyn::DP_Checkpts::Destroy();                  // the global is cleared

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// The base of the data providers.
class DP_Obj {
 public:
  virtual ~DP_Obj() = default;
  /// Whether the provider has something to show.
  virtual bool HasContent() const = 0;
  /// Advances the provider by one frame.
  virtual void Step() = 0;
};

class DP_Checkpts final : public DP_Obj {
 public:
  struct Node {
    Node* next;
  };

  DP_Checkpts();
  /// Empties the node list.
  ~DP_Checkpts() override;
  DP_Checkpts(const DP_Checkpts&) = delete;
  DP_Checkpts& operator=(const DP_Checkpts&) = delete;
  bool HasContent() const override { return false; }
  void Step() override {}

  // The checkpoint persistence record (one global, main thread only).
  /// Creates the record unless it exists; returns it.
  static DP_Checkpts* Create();
  /// The record, or null.
  static DP_Checkpts* Get();
  /// Destroys the record and clears the global (nothing when there is none).
  static void Destroy();
  /// Records destroyed so far (what a discard leaves behind).
  static uint32_t DestroyedCount();

  Vector3 position = {0, 0, 0, 0};
  Vector4 yAxis;
  float value = 0.0f;
  uint32_t words[5] = {};
  Node* nodes = nullptr;  ///< the circular list's last node; null while empty
  uint8_t enabled[2] = {1, 1};
  Vector4 zAxis;
  Vector4 xAxis;
};

/// The axes a checkpoint record starts with (w 1).
extern const Vector4 kDebugXAxis;
extern const Vector4 kDebugYAxis;
extern const Vector4 kDebugZAxis;

}  // namespace zyn
