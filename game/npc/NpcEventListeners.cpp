/*
 * Binds a named event on an NPC's instance to one of its component's member functions, dropping
 * the event's id and message.
 */
#include "game/npc/NpcEventListeners.h"

#include "game/npc/NpcComponent.h"

NpcEventListener::NpcEventListener(const char* eventName, NpcComponent& npc, Answer answer)
    : EventListener(eventName, npc.instance, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
      npc_(npc),
      answer_(answer) {}

void NpcEventListener::HandleEvent(zyn::EventId, zyn::Msg*) { (npc_.*answer_)(); }
