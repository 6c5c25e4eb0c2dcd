#pragma once
// The vision-mode state: updated once per in-game frame after the views, reset when a
// level loads. Game rendering is not built yet: the least state does nothing.
//
//   zyn::VisionMode::Get().Update();

namespace zyn {

class VisionMode {
 public:
  virtual ~VisionMode() = default;
  /// The state in force (the least one unless another is installed).
  static VisionMode& Get();
  /// Installs a state (tests; null restores the least one). The caller keeps it alive.
  static void Set(VisionMode* mode);
  /// The per-frame update.
  virtual void Update() {}
  /// Back to the normal vision.
  virtual void Reset() {}
};

}  // namespace zyn
