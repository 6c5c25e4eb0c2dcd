#pragma once
// What a mover keeps of the game's goal requests and reports of its path: the last request
// of any kind, a goto waiting for the next step, the next corners and the jump under way in
// public form, and the planner obstacle a still mover stands as.

#include <cstdint>

#include "bfx/mover/motions/MoveInDirectionFlags.h"
#include "bfx/mover/tune/GoalOptions.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"

namespace bfx {

class LinkBase;
class Space;

enum GoalRequestKind : int32_t {
  kRequestNone = 0,
  kRequestGoto = 1,
  kRequestHalt = 2,
  kRequestMove = 3,
};

/// The last request of any kind (space frame).
struct GoalRequest {
  int32_t kind = kRequestNone;
  /// The goal (goto) or the direction (move).
  Vec3 vector{0.0f, 0.0f, 0.0f};
  float speed = 0.0f;
  int32_t force = 0;
  GoalOptions options;
  MoveInDirectionFlags flags;
  uint8_t immediate = 0;
  uint8_t dropFinalFacing = 0;
};

/// A goto made while the movers step on worker threads, performed at the next step.
struct PendingGoto {
  bool active = false;
  Vec3 position{0.0f, 0.0f, 0.0f};
  GoalOptions options;
  bool force = false;
};

enum MoverCornerType : int32_t {
  kCornerPlain = 0,
  kCornerLinkEntry = 1,
  kCornerLinkLanding = 2,
};

/// One of the next corners (world axes).
struct MoverCorner {
  Vec3 position{0.0f, 0.0f, 0.0f};
  uint8_t goal = 0;
  int32_t type = kCornerPlain;
  ResourceHandle link;
  AreaHandle area;
};

/// The jump under way (world axes).
struct JumpInfo {
  ResourceHandle link;
  LinkBase* linkPointer = nullptr;
  Vec3 takeOff{0.0f, 0.0f, 0.0f};
  Vec3 landing{0.0f, 0.0f, 0.0f};
  AreaHandle takeOffArea;
  AreaHandle landingArea;
  uint8_t custom = 0;
};

/// The corner that follows the landing of the jump under way (space frame), found once per
/// jump: `dirty` until it was looked for, `found` when there is one.
struct CornerAfterLanding {
  bool dirty = true;
  bool found = false;
  Vec3 position{0.0f, 0.0f, 0.0f};
  uint8_t goal = 0;
  int32_t type = kCornerPlain;
  ResourceHandle link;
  AreaHandle area;
};

/// The planner obstacle of a mover that stands still.
struct StillObstacle {
  float timer = 0.0f;
  ResourceHandle obstacle;
  Vec3 rememberedPosition{0.0f, 0.0f, 0.0f};
  bool remembered = false;
  Space* pendingSpace = nullptr;
};

/// How a walker at the end of its stretch meets the link there.
enum LinkApproach : int32_t {
  kApproachNothing = 0,
  kApproachWait = 1,
  kApproachTakeFree = 2,
  kApproachTakeAligned = 3,
  kApproachTurnFirst = 4,
};

}  // namespace bfx
