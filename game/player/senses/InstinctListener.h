#pragma once
// A local player's watch on the survival-instinct objects: once one of them is deleted
// ("SurvivalInstinctComponentDeleted", sent for no particular instance) its died byte is set,
// for the player's instinct mode to see.
//
//   zyn::InstinctListener watch(player);      // registers its listener
//   if (watch.died != 0) ...                  // a watched instinct object went
//
// Main thread only; the record must not move while its listener is registered.

#include <cstdint>

#include "engine/core/events/EventListener.h"

namespace zyn {

class Player;

class InstinctListener {
 public:
  static constexpr const char* kDeletedEvent = "SurvivalInstinctComponentDeleted";

  explicit InstinctListener(Player* owner) : player(owner), listener_(this) {}
  InstinctListener(const InstinctListener&) = delete;
  InstinctListener& operator=(const InstinctListener&) = delete;

  Player* player;
  uint32_t words[3] = {};
  uint8_t recordByte = 0;  ///< from the player's object record (not read yet)
  uint8_t died = 0;        ///< 1 once a watched instinct object was deleted

 private:
  // Immediate and registered for the event without instance; its user words are unset.
  class DeathListener final : public EventListener {
   public:
    explicit DeathListener(InstinctListener* record)
        : EventListener(kDeletedEvent, static_cast<const Instance*>(nullptr), &OnDeleted, kUnsetUserWord,
                        kUnsetUserWord, kRegistered | kImmediate),
          record_(record) {}

   private:
    static void OnDeleted(EventListener* listener, EventId, Msg*) {
      static_cast<DeathListener*>(listener)->record_->died = 1;
    }
    InstinctListener* record_;
  };

  DeathListener listener_;
};

}  // namespace zyn
