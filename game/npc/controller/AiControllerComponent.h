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
class GoapPlan;
class NpcComponent;
struct AiControllerData;
struct GoapSettings;
struct WorldState;

class AiControllerComponent final : public zyn::ISavableComponent {
 public:
  /// Priority the first goal an action graph asks for ranks at (the next one less).
  static constexpr int32_t kGraphFirstPriority = 99;
  /// Seconds an agent waits between its plans.
  static constexpr float kReplanInterval = 2.0f / 3.0f;
  /// Longest wait a settings switch leaves before the next plan (a random share of it).
  static constexpr float kSettingsReplanWindow = 0.5f;

  AiControllerComponent() = default;
  /// Ends the NPC (silently when its instance is queued for removal), then the agent with its
  /// plan (the plan's actions are destroyed without being stopped), then the script object.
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

  /// The planning step: runs the plan while the NPC thinks, replans when due and starts the
  /// plan's next action; an NPC that does not think loses its plan when it is dead or its
  /// plan's abort was asked for.
  void Update(float dt);
  /// Plans again from the NPC's world state (an action graph in the agent's place when the
  /// definition says so); `force` past the wait and the per-step cap.
  void Replan(bool force);
  /// Starts the waiting plan's first action, replanning (forced) when none waits; two passes,
  /// and when neither started a step, two more once the agent's remembered facts are expired.
  void StartPlan();
  /// An action graph opens its planning: the goals it asks for next rank 99, 98, ...
  void StartGraphPlanning();
  /// An action graph asks for `goal`: 2 a new plan was installed, 1 the goal is pursued
  /// already, 0 neither.
  int32_t CheckGoalFromGraph(int32_t goal);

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
  float reactionDelay = 0.0f;    ///< seconds before the controller acts on what the NPC noticed
  int32_t planPriority = 0;   ///< the priority the running plan was chosen at
  int32_t graphPriority = 0;  ///< what the next goal an action graph asks for ranks at
  uint8_t graphPlanMade = 0;  ///< an action graph installed a plan during its run
  uint8_t graphPlanning = 0;  ///< an action graph's planning is open

 private:
  void MakeScriptObject();
  /// StartPlan's two passes; true when a step was started and left running.
  bool StartPasses();
};

/// Plans again unless the agent waits (`force` skips the wait and the cap of three unforced
/// plans per game-time step), is busy, or finds no plan; true with a plan installed.
bool TryReplan(AiControllerComponent& controller, const WorldState& state, bool force);
/// The plan for the goal chosen by priority (urgent goals at once) among the settings' goals
/// that are on and not satisfied, against the running plan; its priority into `priority`.
std::unique_ptr<GoapPlan> SelectGoalAndPlan(AiControllerComponent& controller, const WorldState& state,
                                            int32_t& priority);
/// A plan for a goal an action graph asks for, ranked by the graph's counter (which drops).
std::unique_ptr<GoapPlan> PlanForGoal(AiControllerComponent& controller, const WorldState& state, int32_t goal,
                                      int32_t& priority);
/// Runs every controller's planning step in the array's order (the array's second pass);
/// nothing while AI is suppressed.
void UpdateAllAiControllers(float dt);

/// What the planning steps have done so far this run.
struct AiPlanningCounts {
  uint32_t unforced = 0;        ///< plans installed by a due replan
  uint32_t forced = 0;          ///< plans installed by a forced one
  uint32_t refusedByCap = 0;    ///< unforced replans refused by the per-step cap
  uint32_t stepsStarted = 0;    ///< plan steps started and left running
  uint32_t goalsPursued = 0;    ///< bit per goal index a plan was installed for
  uint32_t stepAttempts = 0;    ///< replans tried in the game-time step of `stepTime`
  uint32_t stepTime = 0;
};
AiPlanningCounts& GetAiPlanningCounts();
/// "[NPC] planning: plans P (unforced U, forced F, refused by the per-step cap C), steps
/// started S, goals pursued G".
void LogAiPlanningSummary();

/// Gives the agent the settings: the owner, their action entries, the domain's registry entry
/// (appended on first use) and, for each goal and action they list, whether it is on (its
/// enabled bit set and its domain not switching it off). Goals and actions not listed keep
/// their bits.
void ApplyGoapSettings(GoapAgent& agent, AiControllerComponent& owner, const GoapSettings* settings);
