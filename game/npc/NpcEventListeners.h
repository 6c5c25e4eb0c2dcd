#pragma once
// The listeners an NPC owns from its birth: each hears one named event on the NPC's own
// instance, at once (not at the next event step), and calls one of the component's answers.
//
//   animGoalListener = std::make_unique<NpcEventListener>("Instance_AnimGoal_Changed", *this,
//                                                         &NpcComponent::IgnoreAnimGoalChange);

#include "engine/core/events/EventListener.h"

class NpcComponent;

class NpcEventListener final : public zyn::EventListener {
 public:
  using Answer = void (NpcComponent::*)();
  /// Registers for `eventName` on the NPC's instance; destroying it unregisters.
  NpcEventListener(const char* eventName, NpcComponent& npc, Answer answer);
  void HandleEvent(zyn::EventId id, zyn::Msg* msg) override;

 private:
  NpcComponent& npc_;
  Answer answer_;
};
