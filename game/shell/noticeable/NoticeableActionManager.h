#pragma once
// The noticeable-action manager as level changes reach it: the action definitions of the
// game mode that was played are cleared. The definitions are not kept yet: the least
// manager counts the clears.
//
//   zyn::NoticeableActionManager::ClearDefinitions();

#include <cstdint>

namespace zyn {

class NoticeableActionManager {
 public:
  /// Forgets every action definition.
  static void ClearDefinitions();
  /// Clears so far.
  static uint32_t DefinitionClears();
};

}  // namespace zyn
