#pragma once
// What the multiplayer screens' shared lookups read of the game's multiplayer data: the
// character roster (the base game's characters, then each mounted content pack's) and the
// game flow's key-value table. The least answers are those of a game without multiplayer
// data: no character and no game-flow value; the multiplayer layer puts the real ones in force.
//
//   const zyn::RosterCharacter* c = zyn::GetUiMultiplayerData().RosterAt(0);   // null: none

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// One character of the roster, as the character screens and the replicated players read it.
struct RosterCharacter {
  uint32_t nameKey = 0;  ///< the name's key (NameHash of ":" and the name); 0 none
  uint16_t characterId = 0;
  uint16_t nameTextId = 0;
  uint32_t characterValue = 0;  ///< what the session is sent
  int32_t team = 0;             ///< the team number its team entry gives
  int32_t requirementKind = 0;  ///< 1 a level, 2 a prestige
  int32_t requiredValue = 0;
  bool purchasable = false;
  int32_t price = 0;  ///< salvage
  int32_t contentPosition = 0;
  const char* imageName = nullptr;
  uint16_t modelObjectId = 0;
  bool unitPresent = false;  ///< its unit is there, so it is listed
  const char* packMask = nullptr;  ///< the content pack it comes with (null: the base game)
  uint32_t featureMask = 0;
  int32_t imageId = 0;  ///< the image's id, as the score rows name the local player's character; 0 none
};

class UiMultiplayerData {
 public:
  /// One entry of the game flow's key-value table.
  struct FlowKeyValue {
    uint32_t key = 0;
    uint32_t value = 0;
  };

  virtual ~UiMultiplayerData() = default;
  /// The roster's records in order; null past the last.
  virtual const RosterCharacter* RosterAt(uint32_t index) = 0;
  /// The game flow's key-value entries in order; false past the last or without game flow.
  virtual bool FlowEntryAt(uint32_t index, FlowKeyValue* out) = 0;
};

/// No multiplayer data.
class LeastUiMultiplayerData final : public UiMultiplayerData {
 public:
  const RosterCharacter* RosterAt(uint32_t) override { return nullptr; }
  bool FlowEntryAt(uint32_t, FlowKeyValue*) override { return false; }
};

ServiceSlot<UiMultiplayerData>& UiMultiplayerDataSlot();
/// UiMultiplayerDataSlot().Get().
UiMultiplayerData& GetUiMultiplayerData();

}  // namespace zyn
