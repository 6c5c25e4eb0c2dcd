/*
 * Connects an NPC's planning agent to its settings, its script object and the messages its
 * instance receives. Init creates the agent first, then applies the settings, then makes the
 * script object, each step using what the one before left. A later settings switch takes the same
 * path as the first one, after ending any running plan. Messages either switch the NPC on or off
 * or are handed to the script, and do nothing while `npc` is null.
 */
#include "game/npc/controller/AiControllerComponent.h"

#include "engine/core/events/EventId.h"
#include "engine/core/random/Random.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/instance/Instance.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptSection.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptObject.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerData.h"
#include "game/npc/controller/GoapAiScriptCalls.h"
#include "game/npc/controller/GoapDomainRegistry.h"
#include "game/npc/goap/GoapSettings.h"

namespace {

constexpr zyn::EventId kObjectDamaged = zyn::MakeEventId("evObjectDamaged");
constexpr zyn::EventId kControllerDeactivate = zyn::MakeEventId("evActionDeactivate");
constexpr zyn::EventId kControllerReactivate = zyn::MakeEventId("evActionReactivate");

// Bit `index` of a mask of 32-bit words; false for a negative index.
bool MaskHas(const uint32_t* mask, int32_t index) {
  // Index 37, for example, reads bit 5 of word 1. There is no upper check, so the index must lie
  // within the mask the caller passes.
  return index >= 0 && (mask[static_cast<uint32_t>(index) / 32] & (1u << (static_cast<uint32_t>(index) % 32))) != 0;
}

}  // namespace

void ApplyGoapSettings(GoapAgent& agent, AiControllerComponent& owner, const GoapSettings* settings) {
  agent.SetOwner(&owner);
  owner.settings = settings;
  owner.actionSettings = settings != nullptr ? ActionSettingsOf(*settings) : GoapSettingsList{};
  // The agent is given the address of the owner's list, not a list of its own, so the list is
  // filled first and the owner has to stay in place while the agent uses it.
  agent.SetSettings(&owner.actionSettings);
  // Null settings leave the agent with an empty action list, but its domain and its goal and
  // action bits stay as they were.
  if (settings == nullptr) return;
  GOAP::DomainRegistry& registry = GOAP::GetDomainRegistry();
  const int32_t index = registry.FindOrAppend(settings->domain.Get());
  const GOAP::DomainEntry& domain = registry.At(index);
  agent.SetDefinition(index, domain.definition);
  // Indices were held below the masks' width when the settings loaded.
  for (uint32_t i = 0; i < settings->goalCount; ++i) {
    const GoapGoalSettings& entry = settings->goals[i];
    // A set bit in the domain's mask switches the goal off, overriding the enabled flag in the
    // settings; actions below follow the same rule.
    const bool on = (entry.flags & GoapGoalSettings::kEnabled) != 0 && !MaskHas(&domain.goalMask, entry.goal);
    agent.SetGoalEnabled(entry.goal, on);
  }
  for (uint32_t i = 0; i < settings->actionCount; ++i) {
    const GoapActionSettings& entry = settings->actions[i];
    if (entry.actionType < 0) break;  // the list ends here
    const bool on = (entry.flags & GoapActionSettings::kEnabled) != 0 && !MaskHas(domain.actionMask, entry.actionType);
    agent.SetActionEnabled(entry.actionType, on);
  }
}

AiControllerComponent::~AiControllerComponent() {
  if (npc != nullptr) {
    // An instance already queued for removal lets its NPC die silently; otherwise the death counts
    // as a kill.
    const bool removed = instance != nullptr && QueuedForRemoval(*instance);
    npc->Die(removed ? NpcComponent::kDieSilently : NpcComponent::kDieKilled);
  }
  if (agent != nullptr) {
    // The agent is marked busy before its plan is taken apart, and the pending start is withdrawn
    // before the stack is cleared.
    agent->SetFlags(static_cast<uint8_t>(agent->Flags() | GoapAgent::kBusy));
    if (GoapPlan* plan = agent->Plan()) {
      agent->SetFlags(static_cast<uint8_t>(agent->Flags() & ~GoapAgent::kPlanNeedsStart));
      plan->ClearStack();  // its actions are destroyed unstopped; the plan goes with the agent
    }
    agent.reset();
  }
  scriptObject.Assign(nullptr);
}

void AiControllerComponent::Init(const AiControllerData* definition, zyn::Instance* owner,
                                 const GoapSettings* placementSettings) {
  instance = owner;
  data = definition;
  agent = GoapAgent::Create(replanInterval);
  // SetGoapSettings uses the agent without a null test, so the agent has to exist by now. Settings
  // from the placement win over those of the definition.
  SetGoapSettings(placementSettings != nullptr ? placementSettings : data->settings.Get());
  MakeScriptObject();
}

void AiControllerComponent::SetGoapSettings(const GoapSettings* goapSettings) {
  // The old plan is ended while its own settings are still in place, before the agent is pointed
  // at the new ones.
  if (agent->Plan() != nullptr) agent->FinishPlan(kGoapRunning);  // not reached
  ApplyGoapSettings(*agent, *this, goapSettings);
  // A switch lets the next plan come soon, but not every NPC in the same frame.
  const float r = zyn::RandomFloatInRange(0.0f, kSettingsReplanWindow);
  // Only ever shortens the wait: with 0.6 s left, a draw of 0.2 makes it 0.2, while 0.1 s left
  // stays.
  if (r < agent->CommitTime()) agent->SetCommitTime(r);
}

void AiControllerComponent::MakeScriptObject() {
  if (data->scriptSection == 0) return;
  zyn::Symbol base;
  zyn::Symbol::FromName(base, kGoapAiBaseClass, false);
  if (base.Id() == 0) return;  // no "goapaibase" class is loaded, so no section derives from it
  const zyn::ScriptType* found = zyn::ScriptSection::FindResourceOfType(data->scriptSection, base);
  if (found == nullptr) return;
  zyn::ScriptObject* created =
      zyn::GetScriptRegistry().CreateObjectWith(found->PackageSymbol(), found->NameSymbol(), data->scriptValues.Get());
  if (created == nullptr) return;
  // Binding and storing come before Init, so the script's own start-up code already finds its
  // instance and the object is referenced. Classes that are not instance scripts skip the binding.
  if (auto* native = dynamic_cast<zyn::NsInstance*>(created)) native->BindInstance(instance);
  scriptObject.Assign(created);
  created->Init();
}

zyn::ScriptObject* AiControllerComponent::ScriptObject() const {
  return static_cast<zyn::ScriptObject*>(scriptObject.Get());
}

// Activation messages are handled before the test for death, so they reach a dead NPC too, and
// they are not passed to the script. Everything after that test needs a living NPC and a script
// object.
void AiControllerComponent::HandleMessage(uint32_t messageId, uint32_t dataWord) {
  if (npc == nullptr) return;
  if (messageId == kControllerDeactivate) {
    npc->SetActive(false);
    // The abort is only noted here; the plan is not ended inside the message call.
    if (data->abortPlanOnDeactivate != 0) abortPlanPending = true;
    return;
  }
  if (messageId == kControllerReactivate) {
    npc->SetActive(true);
    return;
  }
  zyn::ScriptObject* object = ScriptObject();
  if (npc->dead || object == nullptr) return;
  if (messageId == kObjectDamaged) {
    // Damage has a script function of its own that takes no arguments, so the message's data word
    // is not passed on.
    CallGoapAiFunction(*object, GoapAiFunction::kDamaged, 0, nullptr);
    return;
  }
  const uint32_t words[] = {messageId, dataWord};
  CallGoapAiFunction(*object, GoapAiFunction::kMessage, 2, words);
}
