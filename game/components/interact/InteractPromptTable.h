#pragma once
// The table of interaction prompts: which kind of interaction a player is offered for an
// interaction's name. No table is loaded yet: the least table offers none (kind 0). Tests put
// a fake in force for a scope.
//
//   int32_t kind = zyn::GetInteractPromptTable().GetKind(*hero, profile->name);   // 0: none

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InteractPromptTable {
 public:
  /// The kind of no interaction.
  static constexpr int32_t kNoKind = 0;

  virtual ~InteractPromptTable() = default;
  /// The kind of interaction the player is offered for the name (null: none); kNoKind when
  /// the table has none.
  virtual int32_t GetKind(const Instance& player, const char* interactionName) = 0;
};

class LeastInteractPromptTable final : public InteractPromptTable {
 public:
  int32_t GetKind(const Instance&, const char*) override { return kNoKind; }
};

ServiceSlot<InteractPromptTable>& InteractPromptTableSlot();
inline InteractPromptTable& GetInteractPromptTable() { return InteractPromptTableSlot().Get(); }

}  // namespace zyn
