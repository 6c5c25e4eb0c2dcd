/*
 * Turns an object record's controller definitions into linked, running state controls. Create
 * clears what an earlier call left, reads the definitions, builds one control per definition and
 * then joins followers to leaders. It starts nothing itself, so Start has to follow a successful
 * Create. Destroy stops and frees the controls, and the destructor runs it too.
 */
#include "game/player/PlayerControllers.h"

#include "engine/instance/Instance.h"
#include "game/player/statecontrol/BaseHandlerLists.h"
#include "game/player/statecontrol/PlayerControllerDefinitions.h"

namespace zyn {

PlayerControllers::~PlayerControllers() { Destroy(); }

const char* PlayerControllers::Create(Instance& instance) {
  Destroy();
  const ObjectData* object = instance.objectData;
  PlayerControllerDefinitions definitions;
  // Destroy has already zeroed the count, so a failed read leaves Start and Get with no
  // controllers.
  if (const char* why = ReadPlayerControllerDefinitions(object != nullptr ? object->familyRecord : nullptr,
                                                        object != nullptr ? object->familyRecordSize : 0, &definitions))
    return why;
  for (uint32_t i = 0; i < definitions.count; ++i) {
    auto control = std::make_unique<StateControl>(&instance, definitions.definitions + i, definitions.section);
    control->CopyTemplateEntries();
    // A definition's position picks its handler lists: index 2 takes the set two past kPlayer0.
    const HandlerSetLists& own = GetHandlerSetLists(static_cast<HandlerSet>(static_cast<uint32_t>(HandlerSet::kPlayer0) + i));
    control->LoadConditionHandlers(own.conditions);
    control->LoadOnSetHandlers(own.onSets);
    control->LoadStateHandlers(own.states);
    control->SetOwnerData(0, nullptr, static_cast<uint8_t>(i));
    controls_[i] = std::move(control);
  }
  count_ = definitions.count;
  // The check admits only a leader among the record's definitions.
  for (uint32_t i = 0; i < count_; ++i) {
    // Linking needs this second pass because a leader may come later in the record than its
    // follower.
    const StateControlDefinition* leader = definitions.definitions[i].leader.Get();
    for (uint32_t j = 0; j < count_ && leader != nullptr; ++j) {
      if (definitions.definitions + j != leader || j == i) continue;
      controls_[i]->SetLeader(controls_[j].get());
      controls_[j]->SetFollower(controls_[i].get());
    }
  }
  return nullptr;
}

void PlayerControllers::Start() {
  for (uint32_t i = 0; i < count_; ++i) controls_[i]->Start();
}

void PlayerControllers::Destroy() {
  // All stop before any is freed: a stopping leader still walks its followers.
  for (uint32_t i = count_; i-- > 0;) controls_[i]->Stop();
  for (uint32_t i = 0; i < count_; ++i) controls_[i].reset();
  count_ = 0;
}

}  // namespace zyn
