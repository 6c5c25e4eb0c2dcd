/*
 * Measures how much of three boxes around the player is visible, to exercise the occlusion query
 * entities. The entities are made once, when the player is first found; after that each step reads
 * their latest pixel counts and then moves them to her current position. The state lives in one
 * static object that the step fills and the summary reads.
 */
#include "game/shell/startup/OcclusionQueryExercise.h"

#include <algorithm>
#include <cinttypes>

#include "engine/core/log/Log.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/render/world/OcclusionQueryDrawable.h"
#include "engine/render/world/OcclusionQueryEntity.h"
#include "engine/render/world/OcclusionQueryPool.h"
#include "engine/scene/IScene.h"
#include "engine/scene/entities/SceneEntity.h"
#include "game/player/PlayerHooks.h"

namespace zyn {
namespace {

/// The kinds measured and the height above her feet each box sits at.
struct QueryBoxPlacement {
  uint32_t kind;
  float height;
};
// An entry's index is also its entity's index in the state, so kind and height stay paired with
// the entity made from them.
constexpr QueryBoxPlacement kQueryBoxes[] = {
    {kOcclusionQuerySharedFirst, 90.0f},
    {kOcclusionQuerySharedSecond, 130.0f},
    {kOcclusionQuerySecondModel, 170.0f},
};
constexpr uint32_t kQueryBoxCount = sizeof(kQueryBoxes) / sizeof(kQueryBoxes[0]);
constexpr int32_t kQueryPlayer = 0;

struct QueryExerciseState {
  SceneEntity* entities[kQueryBoxCount] = {};
  bool made = false;
  OcclusionQueryExerciseCounts counts;
};

QueryExerciseState& QueryState() {
  static QueryExerciseState state;
  return state;
}

const OcclusionQueryDrawable* QueryOf(const SceneEntity* entity) {
  // The cast is unchecked, so this may be given only entities made by CreateOcclusionQueryEntity.
  return entity != nullptr ? static_cast<const OcclusionQueryDrawable*>(entity->GetDrawable()) : nullptr;
}

void MakeQueryEntities(QueryExerciseState& state, const Instance& player) {
  // Set before the attempts, so a kind that fails is not tried again in later frames; its slot
  // stays null and is skipped.
  state.made = true;
  for (uint32_t i = 0; i < kQueryBoxCount; ++i) {
    state.entities[i] = CreateOcclusionQueryEntity(&player, kQueryBoxes[i].kind);
    if (state.entities[i] == nullptr) continue;
    ++state.counts.entities;
    if (QueryOf(state.entities[i]) != nullptr) ++state.counts.measuring;
  }
}

}  // namespace

void StepOcclusionQueryExercise() {
  QueryExerciseState& state = QueryState();
  const Instance* player = FindPlayerInstance(kQueryPlayer);
  if (player == nullptr) return;
  if (!state.made) MakeQueryEntities(state, *player);
  // With no drawable to measure, the frame is not counted either, and frames stays 0 in the
  // summary.
  if (state.counts.measuring == 0) return;
  ++state.counts.frames;
  Matrix world;
  player->GetWorldMatrix(world);
  bool seen = false;
  for (uint32_t i = 0; i < kQueryBoxCount; ++i) {
    SceneEntity* entity = state.entities[i];
    const OcclusionQueryDrawable* query = QueryOf(entity);
    if (query == nullptr) continue;
    // Read before the box is moved below, so the count comes from an earlier placement and not
    // from this frame's.
    state.counts.mostPixels = std::max(state.counts.mostPixels, query->GetVisiblePixels());
    seen = seen || query->GetVisiblePixels() != 0;
    SceneEntityUpdate update;
    update.flags = SceneEntityUpdate::kMatrix;
    update.matrix = world;
    // Row 3 of the matrix holds the translation, and its third component is the height. Each
    // update starts from a fresh copy of the player's matrix, so the offsets don't add up: the
    // boxes sit at 90, 130 and 170 above her.
    update.matrix.m[3][2] += kQueryBoxes[i].height;
    entity->Update(update);
  }
  // Counts the frame once, however many of the boxes were visible in it.
  if (seen) ++state.counts.seenFrames;
}

const OcclusionQueryExerciseCounts& GetOcclusionQueryExerciseCounts() { return QueryState().counts; }

void LogOcclusionQuerySummary() {
  // The issued and answered totals come from the query pool's own counters, not from this state.
  const OcclusionQueryExerciseCounts& counts = QueryState().counts;
  Log("[Render] occlusion query entities %u (measuring %u), frames %u (seen in %u, most pixels %u), queries "
      "issued %" PRIu64 ", answered %" PRIu64,
      counts.entities, counts.measuring, counts.frames, counts.seenFrames, counts.mostPixels,
      OcclusionQueryPool::IssuedCount(), OcclusionQueryPool::AnsweredCount());
}

}  // namespace zyn
