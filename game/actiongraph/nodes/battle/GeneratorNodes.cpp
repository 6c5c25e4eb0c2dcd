// The nodes through which level logic drives an NPC generator (an object of family 47): a
// spawn, a despawn of its members, its settings and counters, and the spawn list it uses.
//
//   67 AGGenSpawn
//   68 AGGenDespawn
//   69 AGGenChangeSettings
//   70 AGGenSetSpawnInfo

#include <algorithm>
#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/script/PopulationNativeValues.h"

namespace zyn::nodes {
namespace {

/// Input 0 asks the generator (input 1) for up to input 2 spawns of entry input 3 (negative:
/// the list's order) at the markups data +16/+20 lists (negative count: the generator's
/// choice); sends the count asked for.
class AGGenSpawn final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 32;
  /// The generator chooses the markups itself.
  static constexpr int32_t kGeneratorsChoice = -1;
  AGGenSpawn(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 1), options_(ReadSpawnOptions(data, 24)) {
    BindSignalInput(0);
    generator_.Bind(*this, 1, Read<uint32_t>(data, 4));
    BindIntInput(2, &count_, Read<int32_t>(data, 8));
    BindIntInput(3, &entry_, Read<int32_t>(data, 12));
    const int32_t pointCount = Read<int32_t>(data, 16);
    const auto* points = Ptr32<const UnitMarkerRef>::FromWord(Read<uint32_t>(data, 20)).Get();
    if (pointCount > 0 && static_cast<uint32_t>(pointCount) <= kMostDataRecords && points != nullptr &&
        graph.blockUnderConstruction.HoldsRecord(points, sizeof(UnitMarkerRef) * static_cast<uint32_t>(pointCount))) {
      pointCount_ = pointCount;
      points_ = points;
    }
  }
  void Activate(uint32_t reason, uintptr_t) override {
    generator_.Refresh(*this);
    if (!Fired(*this, reason, 0)) return;
    NpcGenerator* generator = GeneratorOf(generator_.Get(*this));
    if (generator == nullptr) return;
    generator->Spawn(count_, entry_, pointCount_, points_, options_.activate, options_.first, options_.second);
    SendInt(*this, 0, count_);
  }

 private:
  InstanceInput generator_;
  int32_t count_ = 0;
  int32_t entry_ = -1;
  int32_t pointCount_ = kGeneratorsChoice;
  const UnitMarkerRef* points_ = nullptr;
  SpawnOptions options_;
};

/// Input 0 despawns members of the generator (input 1): with input 3 the first min(count,
/// members) are removed at once, last first; else a negative count despawns all, a count n
/// the first min(n, members). Sends the count (input 2) in every case.
class AGGenDespawn final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 13;
  AGGenDespawn(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 4, 1) {
    BindSignalInput(0);
    generator_.Bind(*this, 1, Read<uint32_t>(data, 4));
    BindIntInput(2, &count_, Read<int32_t>(data, 8));
    BindBoolInput(3, &removeAtOnce_, Flag(data, 12));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    generator_.Refresh(*this);
    if (!Fired(*this, reason, 0)) return;
    NpcGenerator* generator = GeneratorOf(generator_.Get(*this));
    if (generator == nullptr) return;
    const int32_t live = generator->CountAlive();
    if (removeAtOnce_ != 0) {
      for (int32_t n = std::min(live, count_) - 1; n >= 0; --n)
        if (Instance* member = GetMemberInstance(*generator, static_cast<uint32_t>(n))) QueueInstanceRemoval(*member);
    } else if (count_ < 0) {
      generator->DespawnAll();
    } else {
      // A member that leaves the list when its despawn begins makes room for the next at the
      // same index; one that stays is stepped over, so `count` members begin to despawn.
      uint32_t index = 0;
      for (int32_t n = std::min(live, count_); n > 0; --n) {
        const uint32_t before = generator->children.Count();
        if (!generator->DespawnChild(index)) break;
        if (generator->children.Count() >= before) ++index;
      }
    }
    SendInt(*this, 0, count_);
  }

 private:
  InstanceInput generator_;
  int32_t count_ = 0;
  uint8_t removeAtOnce_ = 0;
};

/// Any activation copies the written settings (inputs 4 to 11) into the generator (input 0);
/// on input-written activations inputs 1 and 2 resume and pause it, 12 and 13 clear and set
/// its keep-children bit, 3 resets its counters; input 14 adopts an instance. Fires when a
/// setting changed or the instance was adopted (a reset alone does not).
class AGGenChangeSettings final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  enum Input : uint32_t {
    kGenerator = 0, kResume, kPause, kReset, kMaxAlive, kMaxTotal, kOption, kDelayMin, kDelayMax, kGroupSize,
    kGroupDelayMin, kGroupDelayMax, kClearBit1, kSetBit1, kAdopt, kInputs
  };
  AGGenChangeSettings(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, kInputs, 1) {
    generator_.Bind(*this, kGenerator, Read<uint32_t>(data, 0));
    for (uint32_t input : {kResume, kPause, kReset, kClearBit1, kSetBit1}) BindSignalInput(input);
    for (uint32_t input : {kMaxAlive, kMaxTotal, kOption, kGroupSize}) BindIntInput(input, &ints_[input], 0);
    for (uint32_t input : {kDelayMin, kDelayMax, kGroupDelayMin, kGroupDelayMax})
      BindFloatInput(input, &floats_[input], 0.0f);
    adopt_.Bind(*this, kAdopt, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    generator_.Refresh(*this);
    adopt_.Refresh(*this);
    NpcGenerator* generator = GeneratorOf(generator_.Get(*this));
    if (generator == nullptr) return;
    bool changed = CopySettings(*generator);
    if (reason == kActivateInputWritten) {
      changed |= SwitchBit(*generator, kResume, kPause, NpcGenerator::kSpawnDisabled);
      changed |= SwitchBit(*generator, kClearBit1, kSetBit1, NpcGenerator::kKeepChildren);
      if (Written(*this, kReset)) generator->Reset(true);
    }
    if (Written(*this, kAdopt)) {
      Instance* adopted = adopt_.Fresh(*this);
      changed = adopted != nullptr && generator->AdoptChild(*adopted, false);
    }
    if (changed) Signal(*this, 0);
  }

 private:
  bool CopySettings(NpcGenerator& generator) {
    bool changed = false;
    const auto copy16 = [&](uint32_t input, int16_t& field) {
      if (!Written(*this, input)) return;
      field = static_cast<int16_t>(ints_[input]);
      changed = true;
    };
    const auto copyFloat = [&](uint32_t input, float& field) {
      if (!Written(*this, input)) return;
      field = floats_[input];
      changed = true;
    };
    copy16(kMaxAlive, generator.maxAlive);
    copy16(kMaxTotal, generator.maxTotal);
    copyFloat(kDelayMin, generator.intervalMin);
    copyFloat(kDelayMax, generator.intervalMax);
    if (Written(*this, kOption)) {
      generator.listIndex = static_cast<uint8_t>(ints_[kOption]);
      changed = true;
    }
    copy16(kGroupSize, generator.burstSize);
    copyFloat(kGroupDelayMin, generator.burstPauseMin);
    copyFloat(kGroupDelayMax, generator.burstPauseMax);
    return changed;
  }
  bool SwitchBit(NpcGenerator& generator, uint32_t clearInput, uint32_t setInput, uint8_t bit) {
    bool changed = false;
    if (Written(*this, clearInput)) {
      generator.flags = static_cast<uint8_t>(generator.flags & ~bit);
      changed = true;
    }
    if (Written(*this, setInput)) {
      generator.flags = static_cast<uint8_t>(generator.flags | bit);
      changed = true;
    }
    return changed;
  }

  InstanceInput generator_;
  InstanceInput adopt_;
  int32_t ints_[kInputs] = {};
  float floats_[kInputs] = {};
};

/// Input 2 makes the spawn list of resource input 1 (not 0) the generator's list; fires.
class AGGenSetSpawnInfo final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGGenSetSpawnInfo(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    generator_.Bind(*this, 0, Read<uint32_t>(data, 0));
    BindUnsignedInput(1, &info_, Read<uint32_t>(data, 4));
    BindSignalInput(2);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    generator_.Refresh(*this);
    if (!Fired(*this, reason, 2) || info_ == 0) return;
    NpcGenerator* generator = GeneratorOf(generator_.Get(*this));
    if (generator == nullptr) return;
    generator->listOverride = SpawnListOfResource(info_);
    generator->flags = static_cast<uint8_t>(generator->flags | NpcGenerator::kUseListOverride);
    Signal(*this, 0);
  }

 private:
  InstanceInput generator_;
  uint32_t info_ = 0;
};

const int32_t kGeneratorNodes[] = {
    Add<AGGenSpawn>(67),
    Add<AGGenDespawn>(68),
    Add<AGGenChangeSettings>(69),
    Add<AGGenSetSpawnInfo>(70),
};

}  // namespace
}  // namespace zyn::nodes
