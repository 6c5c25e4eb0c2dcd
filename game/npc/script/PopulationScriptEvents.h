#pragma once
// The script functions the engine calls on the objects that organise NPCs: a squad's, spawn
// manager's or generator's script object hears of what its engine object does, when it is of
// that object's script type ("squadbase", "spawnmanagerbase", "generatorbase"); any other
// object, or one without a script, hears nothing.
//
//   TellSpawnManagerScript(*manager.owner, zyn::TypeEvent::kSpawnManagerSpawned, &member);

#include <cstdint>

#include "engine/script/natives/events/TypeEvents.h"

namespace zyn {
class Instance;
}

/// The word a script takes an instance's script object as (0 for none).
uint32_t ScriptObjectWord(const zyn::Instance* instance);
/// Runs the event's handler on the owner's script object with the argument words, when that
/// object is of the event's script type.
void RaiseOwnerScriptEvent(zyn::Instance& owner, zyn::TypeEvent event, uint32_t argumentCount,
                           const uint32_t* arguments);
/// The event with one argument: `about`'s script object (none: the event with no argument).
void TellOwnerScriptOf(zyn::Instance& owner, zyn::TypeEvent event, const zyn::Instance* about);
