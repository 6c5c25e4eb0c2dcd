#pragma once
// "ClothComponentArray": the cloth components, at most 200, found by their owner's handle,
// with the schedule that decides each frame which cloth is simulated (near cloth every frame,
// far cloth never, between by a budget that grows with nearness) and the cloth job chain.
//
//   zyn::ConstructClothComponentArray();                       // start-up (job system running)
//   zyn::ClothComponent* cape = zyn::CreateClothComponent(hero, data);
//   each frame:  for each active view: zyn::UpdateClothDistances(viewPosition);
//                zyn::UpdateAllCloth(frameTime);               // submits the piece jobs
//                ...                                            // other work meanwhile
//                zyn::WaitForClothJobs();  zyn::WriteBackAllCloth();
//   zyn::RemoveClothComponent(hero);                           // waits for its jobs first

#include <cstdint>
#include <vector>

#include "engine/core/jobs/JobChain.h"
#include "engine/instance/componentcore/SparseArray.h"
#include "game/physics/cloth/ClothComponent.h"

namespace zyn {

inline constexpr uint32_t kClothComponentCapacity = 200;

using ClothComponentStore = SparseArray<ClothComponent, kClothComponentCapacity>;

struct ClothScheduleEntry {
  ClothComponent* component;
  float nearest;  ///< nearest view distance this frame
  float budget;
  float nearDistance;
  float farDistance;
};

/// What the schedule decided since the array was constructed: entry-frames nearer than their
/// near distance, beyond their far distance and between, and entry-frames given a simulation.
struct ClothScheduleTotals {
  uint32_t frames = 0;
  uint32_t views = 0;  ///< view distances taken
  uint32_t nearEntries = 0;
  uint32_t betweenEntries = 0;
  uint32_t farEntries = 0;
  uint32_t scheduledEntries = 0;
};

/// Budget of cloth nearer than its near distance: always above the urgent mark.
inline constexpr float kClothUrgentBudget = 2.1f;
/// Budget above which an entry is simulated this frame whatever the frame's share.
inline constexpr float kClothUrgentMark = 2.0f;

ClothComponentStore& ClothComponentArray();
/// Empties the array and the schedule and makes the cloth job chain anew.
void ConstructClothComponentArray();
/// Frees the cloth job chain (before the job system shuts down).
void ShutdownClothJobChain();
/// The cloth job chain (threaded when workers run).
JobChain& ClothJobChain();
/// The schedule, in the order of the last sort.
std::vector<ClothScheduleEntry>& ClothSchedule();
/// The schedule's totals (cleared by ConstructClothComponentArray).
const ClothScheduleTotals& GetClothScheduleTotals();

/// Adds the instance's cloth and poses it; null when the array is full, the instance has one,
/// or the cloth cannot run (no model definition, or data that fails its check), with the
/// reason in *why when asked.
ClothComponent* CreateClothComponent(Instance& instance, const ClothData* data, const char** why = nullptr);
ClothComponent* FindClothComponent(const Instance* instance);
/// Removes the instance's component (its destructor waits for its jobs and drops its entry).
void RemoveClothComponent(const Instance& instance);
/// Removes a component's schedule entry (its destructor does).
void DropClothScheduleEntry(const ClothComponent* component);

/// Lowers every entry's nearest distance to its distance from a view (visible instances only).
void UpdateClothDistances(const Vector3& viewPosition);
/// Budgets, the sort, the scheduled flags, then every component's Update with the frame time.
void UpdateAllCloth(float frameTime);
/// Waits for the cloth job chain and clears every component's job-in-flight byte.
void WaitForClothJobs();
/// WriteBack of every scheduled component.
void WriteBackAllCloth();

/// The frame's cloth pass: UpdateClothDistances for each active view, then UpdateAllCloth.
void RunClothFramePass(const Vector3* viewPositions, uint32_t viewCount, float frameTime);
/// The frame's late cloth pass: WaitForClothJobs, then WriteBackAllCloth.
void RunClothLatePass();

}  // namespace zyn
