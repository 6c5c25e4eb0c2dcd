#pragma once
// The player's interaction of the moment and her interaction entry list. Each frame the best
// interaction of her type is asked for, and the object advertised to her heads the list as its
// one entry of kind 1; entries naming an object that goes away are removed.
//
//   player->UpdateInteraction();                       // once a frame
//   player->RemoveInteractionEntries(value, instance); // the advertised object went away

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

/// An entry of the interaction entry list: the object's handle, its value and the kind.
struct InteractionEntry {
  InstanceHandle handle{0, 0};
  uintptr_t value = 0;
  int32_t kind = 0;
};

/// The interaction a graph forced to begin in a network session: the graph's owner and the
/// node's persistent key, so that the session's confirmation reaches that node.
struct GraphInteractionRequest {
  InstanceHandle owner{0, 0};
  uint64_t nodeKey = 0;
};

struct PlayerInteraction {
  /// The interaction type asked for when her state control names none.
  static constexpr int32_t kDefaultType = 7;
  /// The state-control entry that names her interaction type.
  static constexpr int16_t kTypeEntry = 105;
  /// The kind of the advertised object's entry.
  static constexpr int32_t kAdvertisedKind = 1;

  bool found = false;
  InstanceHandle instance{0, 0};  ///< the interaction's object; {0, 0}: none
  const void* data = nullptr;
  int16_t index = -1;
  Array<InteractionEntry> entries;
  GraphInteractionRequest graphRequest;
};

}  // namespace zyn
