#pragma once
// The deciding half of an NPC: its planning agent, the GoapSettings that say which goals and
// actions of its domain the agent may use, and a script object of a "goapaibase" class that
// hears the NPC's damage and messages. The NpcComponent of the same instance is the body the
// plan's actions drive; `npc` is refreshed from the instance once a frame, so it is null from
// birth until the next frame (messages meanwhile are ignored).
//
//   controller->Init(data, instance);                 // birth, once
//   controller->SetGoapSettings(otherSettings);       // an action graph switching settings
//   controller->HandleMessage(messageId, dataWord);   // the instance's message fan-out

#include <cstdint>
#include <memory>

#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/script/gc/GCObjectRef.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapRecords.h"

namespace zyn {
class Instance;
class ScriptObject;
}  // namespace zyn
class NpcComponent;
struct AiControllerData;
struct GoapSettings;

class AiControllerComponent final : public zyn::ISavableComponent {
 public:
  /// Seconds an agent waits between its plans.
  static constexpr float kReplanInterval = 2.0f / 3.0f;
  /// Longest wait a settings switch leaves before the next plan (a random share of it).
  static constexpr float kSettingsReplanWindow = 0.5f;

  AiControllerComponent() = default;
  /// Ends the NPC (silently when its instance is queued for removal), then the agent with its
  /// plan, then the script object.
  ~AiControllerComponent() override;

  /// Makes the agent, applies the settings (the placement's, else the definition's) and makes
  /// the script object; a class that cannot be made leaves none.
  void Init(const AiControllerData* definition, zyn::Instance* owner, const GoapSettings* placementSettings);
  /// Ends a running plan as not reached, applies the settings and lets the next plan come
  /// within half a second.
  void SetGoapSettings(const GoapSettings* goapSettings);
  /// What the controller does with an instance message: damage and other messages go to its
  /// script, deactivation switches the NPC off (and asks for the plan's abort when the
  /// definition says so), reactivation switches it on. Nothing without an NPC.
  void HandleMessage(uint32_t messageId, uint32_t dataWord);

  zyn::ScriptObject* ScriptObject() const;
  GoapAgent* Agent() const { return agent.get(); }
  const GoapSettings* Settings() const { return settings; }

  zyn::GCObjectRef scriptObject;
  const AiControllerData* data = nullptr;
  std::unique_ptr<GoapAgent> agent;
  const GoapSettings* settings = nullptr;  ///< what the agent was last given
  GoapSettingsList actionSettings{};       ///< their action entries, as the agent walks them
  float replanInterval = kReplanInterval;
  NpcComponent* npc = nullptr;
  zyn::Instance* instance = nullptr;
  bool abortPlanPending = false;
  bool replanRequested = false;  ///< the running plan is to make way for a new one at the next step
  uint8_t graphPlanMade = 0;  ///< an action graph installed a plan during its run
  uint8_t graphPlanning = 0;  ///< an action graph's planning is open

 private:
  void MakeScriptObject();
};

/// Gives the agent the settings: the owner, their action entries, the domain's registry entry
/// (appended on first use) and, for each goal and action they list, whether it is on (its
/// enabled bit set and its domain not switching it off). Goals and actions not listed keep
/// their bits.
void ApplyGoapSettings(GoapAgent& agent, AiControllerComponent& owner, const GoapSettings* settings);
