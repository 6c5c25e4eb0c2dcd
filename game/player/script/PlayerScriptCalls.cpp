/*
 * Looks up the script object of the player's instance at each call and raises one type event on
 * it, keeping nothing between calls.
 */
#include "game/player/script/PlayerScriptCalls.h"

#include "engine/script/natives/events/TypeEvents.h"
#include "engine/script/natives/instances/NsInstance.h"

namespace zyn {

void CallPlayerScriptTornDown(const Instance& player) {
  RaiseTypeEvent(ScriptObjectOfInstance(&player), TypeEvent::kPlayerTornDown, 0, nullptr);
}

void CallPlayerScriptRestored(const Instance& player) {
  RaiseTypeEvent(ScriptObjectOfInstance(&player), TypeEvent::kPlayerRestored, 0, nullptr);
}

}  // namespace zyn
