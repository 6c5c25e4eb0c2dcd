/*
 * Implements the interfaces through which an NPC acts on the rest of the game, answering from
 * public fields a test sets and keeping what was asked in other public fields or in the shared
 * log. The movement, perception and network fakes each hold a reference to a StepLog, so one log
 * given to all three shows the order of steps across them and has to outlive them. Not every call
 * is logged: many queries answer silently, and shared or dropped values go into vectors of their
 * own. The defaults describe an offline NPC that is off the graph and has no paths, so a test sets
 * only what differs.
 */
#pragma once
// Fakes of the NPC's movement, perception, network and death steps and of the stimulus sink,
// which record what the NPC asked for (one shared log, in order) and answer as scripted.
//
//   test::StepLog log;
//   test::RecordingMovement movement{log};
//   zyn::ScopedService<NpcMovementSteps> use{NpcMovementStepsSlot(), movement};

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcDeathSteps.h"
#include "game/npc/NpcMovementSteps.h"
#include "game/npc/senses/NpcArmourPieces.h"
#include "game/npc/senses/NpcPerceptionSteps.h"
#include "game/npc/NpcSeams.h"
#include "game/physics/effects/BattleStimulus.h"

namespace test {

// One log of every step the NPC asked for, in order, across the three seams.
using StepLog = std::vector<std::string>;

// Mover and locomotion steps are logged, while the ground, goal, path and speed queries are not.
// Logging one of those as well would add entries to every log a test compares.
class RecordingMovement final : public NpcMovementSteps {
 public:
  explicit RecordingMovement(StepLog& log) : log_(log) {}
  // The comma operator logs the step first and then returns the scripted answer, so a refused
  // mover still leaves its entry.
  bool CreateMover(NpcComponent&) override { return Note("CreateMover"), givesMover; }
  bool IsMoverOnGraph(NpcComponent&) override { return Note("IsMoverOnGraph"), onGraph; }
  void StartMover(NpcComponent&) override { Note("StartMover"); }
  void StopMover(NpcComponent&) override { Note("StopMover"); }
  void ReanchorMover(NpcComponent&, const zyn::Vector3&) override { Note("ReanchorMover"); }
  void InitLocomotion(NpcComponent&) override { Note("InitLocomotion"); }
  void CorrectPositionToMover(NpcComponent&) override { Note("CorrectPositionToMover"); }
  void OrientLocomotionToSurface(NpcComponent&) override { Note("OrientLocomotionToSurface"); }
  // The point is written only when the NPC is on the ground; otherwise the caller's value stays as
  // it was.
  bool StandsOnGroundPoint(NpcComponent&, zyn::Vector3* point) override {
    if (onGround) *point = groundPoint;
    return onGround;
  }
  // Answers true only for a distance of exactly 100, so a caller that asks with another distance
  // gets false even for an NPC listed in atGoal. The exact comparison works because 100 has an
  // exact float representation.
  bool IsMoverNearGoal(NpcComponent& npc, float distance) override {
    return distance == 100.0f && std::find(atGoal.begin(), atGoal.end(), npc.instance->handle) != atGoal.end();
  }

  // Matches x and y exactly, ignores height, and takes the first entry that fits. A point without
  // an entry costs -1, which stands for no path, while a cost of 0 is a real path.
  float PathCost(NpcComponent&, const zyn::Vector3& point) override {
    for (const auto& [to, cost] : pathCosts)
      if (to.x == point.x && to.y == point.y) return cost;
    return -1.0f;
  }

  bool HasArrived(NpcComponent&) override { return arrived; }
  bool NextPathCorner(NpcComponent&, zyn::Vector3* corner) override { return Give(nextCorner, corner); }
  bool PatrolPoint(NpcComponent&, zyn::Vector3* point) override { return Give(patrolPoint, point); }
  // Each successful call uses up the front entry, whatever point was asked for. With two entries
  // the first two calls succeed and the third returns false, leaving the output untouched.
  bool ProjectOntoGraph(NpcComponent&, const zyn::Vector3&, zyn::Vector3* out) override {
    if (projections.empty()) return false;
    *out = projections.front();
    projections.erase(projections.begin());
    return true;
  }
  // The speed is written even when the answer is false: by default the caller receives -1 together
  // with false. A speed of 0 counts as tuned and returns true.
  bool DesiredMoveSpeed(NpcComponent&, float* speed) override {
    *speed = desiredSpeed;
    return desiredSpeed >= 0.0f;
  }
  // Scripted answers: none while unset.
  std::optional<zyn::Vector3> nextCorner, patrolPoint;
  std::vector<zyn::Vector3> projections;  ///< the graph points handed out in turn; none: off the graph
  float desiredSpeed = -1.0f;  ///< negative: no tuning

  bool givesMover = true;
  bool arrived = false;
  bool onGraph = false;
  bool onGround = false;
  zyn::Vector3 groundPoint = {};
  std::vector<zyn::InstanceHandle> atGoal;  ///< NPCs whose movers stand at their goals
  std::vector<std::pair<zyn::Vector3, float>> pathCosts;  ///< paths to points; none elsewhere

 private:
  void Note(const char* step) { log_.push_back(step); }
  // An unset answer leaves the output untouched and returns false, so the caller has to check the
  // result before using the point.
  static bool Give(const std::optional<zyn::Vector3>& answer, zyn::Vector3* out) {
    if (answer) *out = *answer;
    return answer.has_value();
  }
  StepLog& log_;
};

/// Armour pieces by id with their state values; an id not listed is not worn.
class FittedArmour final : public NpcArmourPieces {
 public:
  // The state is written only when the piece is found, so a worn piece whose state is 0 differs
  // from a piece that is not worn.
  bool FindPiece(const zyn::Instance&, int32_t pieceId, int32_t* state) override {
    const auto found = states.find(pieceId);
    if (found == states.end()) return false;
    *state = found->second;
    return true;
  }
  std::map<int32_t, int32_t> states;
};

class RecordingPerception final : public NpcPerceptionSteps {
 public:
  explicit RecordingPerception(StepLog& log) : log_(log) {}
  void SetUpSenses(NpcComponent&, const NpcSenseShapeList* list, float seconds) override {
    Note("SetUpSenses");
    // Keeps the pointer and not a copy, so the list must still exist when a test reads it.
    shapes = list;
    senseSeconds = seconds;
  }
  void SenseLocalPlayerAlways(NpcComponent&) override { Note("SenseLocalPlayerAlways"); }
  void ResetTossAndShields(NpcComponent&) override { Note("ResetTossAndShields"); }
  void CreateSteering(NpcComponent&) override { Note("CreateSteering"); }
  bool InFireTest(NpcComponent&) override { return burning; }
  zyn::Vector3 SightStartPoint(NpcComponent&) override { return eye; }
  // The handle is resolved on each call, so a test can change the shooter between calls.
  zyn::Instance* FindShooter(NpcComponent&) override { return Note("FindShooter"), zyn::GetInstance(shooter); }
  bool IsSuppressionExempt(zyn::Instance&) override { return exempt; }
  bool IsSuppressorDisarmed(zyn::Instance&) override { return disarmed; }

  const NpcSenseShapeList* shapes = nullptr;
  float senseSeconds = 0.0f;
  bool burning = false;
  zyn::Vector3 eye = {};
  zyn::InstanceHandle shooter = {0, 0};  ///< what FindShooter finds
  bool exempt = false;
  bool disarmed = false;

 private:
  void Note(const char* step) { log_.push_back(step); }
  StepLog& log_;
};

// Only BindObject goes to the shared log. Shared values go into one vector per kind, which keeps
// the order within a kind but not between kinds: a test cannot tell whether a speed was shared
// before a turn angle.
class StationNetwork final : public NpcNetwork {
 public:
  explicit StationNetwork(StepLog& log) : log_(log) {}
  NpcNetRole Role() override { return role; }
  bool MastersObjectOf(const zyn::Instance&) override { return masters; }
  void UpdateObjectOf(zyn::Instance&, float) override {}
  // Hands back the local value unchanged, as if no other station had a say in it.
  bool ShareInView(zyn::Instance&, bool inView) override { return inView; }
  void BindObject(zyn::Instance&) override { log_.push_back("BindObject"); }
  void ShareDesiredSpeed(zyn::Instance&, float speed) override { sharedSpeeds.push_back(speed); }
  void MarkFullUpdate(zyn::Instance&) override { ++fullUpdates; }
  void ShareTurnAngle(zyn::Instance&, float radians) override { sharedTurnAngles.push_back(radians); }
  void ShareFacingMode(zyn::Instance&, int32_t mode) override { sharedFacingModes.push_back(mode); }
  // The reference is written only when replicatedUse is set; setting replicatedUseRef alone has no
  // effect.
  bool ReplicatedUseReference(const zyn::Instance&, zyn::UnitMarkerRef* out) override {
    if (!replicatedUse) return false;
    *out = replicatedUseRef;
    return true;
  }
  // Stored as the pointer received, so a null target adds an entry too, and a stored instance may
  // be read only while it lives.
  void ShareTarget(zyn::Instance&, zyn::Instance* target) override { sharedTargets.push_back(target); }
  void ShareAttackTarget(zyn::Instance&, zyn::Instance* target) override { sharedAttackTargets.push_back(target); }
  void ShareUsedObject(zyn::Instance&, zyn::Instance& object) override { sharedUsedObjects.push_back(&object); }
  void ShareJumpAirTime(zyn::Instance&, float seconds) override { sharedAirTimes.push_back(seconds); }
  void ShareNavHelperSubtype(zyn::Instance&, int32_t subtype) override { sharedSubtypes.push_back(subtype); }
  void ShareFiringStance(zyn::Instance&, int32_t stance) override { sharedStances.push_back(stance); }
  void ShareCoverOccupied(zyn::Instance&, zyn::UnitMarkerRef cover, bool occupied) override {
    sharedCovers.push_back({cover.unitId, cover.index, occupied});
  }
  struct SharedCover {
    int16_t unitId = -1;
    int16_t index = -1;
    bool occupied = false;
  };
  std::vector<SharedCover> sharedCovers;
  std::vector<int32_t> sharedStances;
  std::vector<float> sharedAirTimes;
  std::vector<int32_t> sharedSubtypes;
  int fullUpdates = 0;
  std::vector<zyn::Instance*> sharedUsedObjects;
  std::vector<zyn::Instance*> sharedTargets;
  std::vector<zyn::Instance*> sharedAttackTargets;
  bool replicatedUse = false;
  zyn::UnitMarkerRef replicatedUseRef;
  NpcNetRole role = NpcNetRole::kOffline;
  bool masters = false;
  std::vector<float> sharedSpeeds;
  std::vector<float> sharedTurnAngles;
  std::vector<int32_t> sharedFacingModes;

 private:
  StepLog& log_;
};

// The players, drops and statistics a death asks for.
class RecordingDeath final : public NpcDeathSteps {
 public:
  struct Statistic {
    zyn::InstanceHandle player;
    NpcKillStatistic which;
    // Lets a test compare whole lists of statistics, matching both the player and the kind.
    bool operator==(const Statistic&) const = default;
  };
  void Drop(const zyn::Vector3& position, const zyn::Euler&, float count, float value, const void*) override {
    // A drop is flattened to four numbers: x, y, count and value, so index 2 is the count. Height,
    // rotation and the last argument are not kept.
    drops.push_back({position.x, position.y, count, value});
  }
  bool HasPendingSeize(zyn::Instance&) override { return seizing; }
  bool IsVulnerable(NpcComponent&) override { return vulnerable; }
  NpcFinisherTest FinisherTest(zyn::Instance&, NpcComponent&, int32_t mode, bool) override {
    // The mode is recorded whatever the answer is, so a test can see which modes were tried even
    // when the NPC is not eligible.
    finisherModes.push_back(mode);
    return finisher;
  }
  void AddKillStatistic(zyn::Instance& who, NpcKillStatistic which) override { statistics.push_back({who.handle, which}); }
  bool seizing = false;
  bool vulnerable = false;
  NpcFinisherTest finisher = NpcFinisherTest::kNotEligible;
  std::vector<int32_t> finisherModes;
  std::vector<std::vector<float>> drops;
  std::vector<Statistic> statistics;
};

class RecordingStimuli final : public zyn::BattleStimulusSink {
 public:
  // Stores a copy, so the entry does not change if the sender reuses its stimulus object.
  void Broadcast(const zyn::BattleStimulus& stimulus) override { seen.push_back(stimulus); }
  std::vector<zyn::BattleStimulus> seen;
};

// Counts one message sent to one instance and keeps the first words of its last payload
// (callers read only the words their message carries).
class MessageCounter final : public zyn::EventListener {
 public:
  // The name and the instance given here select what is counted, so HandleEvent does no filtering
  // of its own.
  MessageCounter(const char* name, const zyn::Instance& instance)
      : EventListener(zyn::MakeEventId(name), &instance, nullptr, 0, 0, kRegistered | kImmediate) {}
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    ++count;
    // A message without a payload still counts, but leaves the words of the previous one in place;
    // a test that sends several kinds should check count along with words.
    if (const void* payload = msg->GetPayload()) std::memcpy(words, payload, sizeof words);
  }
  int count = 0;
  uint32_t words[2] = {0, 0};  ///< the kind word and the shooter's id of the suppression events
};

}  // namespace test
