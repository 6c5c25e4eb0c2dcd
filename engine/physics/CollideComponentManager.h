#pragma once
// The collide component's manager, created once by the object-model set-up. Physics is
// not built yet: the least manager holds nothing.
//
//   zyn::CollideComponentManager::Create();

namespace zyn {

class CollideComponentManager {
 public:
  /// Creates the manager unless it exists (out of memory is fatal).
  static void Create();
};

/// The manager, or null before Create.
CollideComponentManager* GetCollideComponentManager();

}  // namespace zyn
