// The node that reads and steers a character's melee seize from level logic: who seizes whom,
// whether a seize runs and in which role, the pending meter amount the animation's seize logic
// adds, the session's meter and its move's settings, the active move id and the tied instance.
//
//   352 AGPlayerSeizeNode
//
// The participant and session are the seize's own records (SeizeRecords.h); the session is
// the seizer's, read through either character.

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/seize/SeizeRecords.h"
#include "game/player/melee/seize/SeizeSession.h"

namespace zyn::nodes {

// Runs one seize query or action per node, picked by a mode that is read from the node data at
// construction and also fixes the port counts. An activation first drops the cached references of
// rewritten inputs, then goes on only if the activate input was written and the character
// resolves. It gathers the participant, the session, the role and the move once, and the mode's
// case sends its results from those. Cases that lack the record they need mostly send nothing, so
// a graph can't count on an output after each signal.
class AGPlayerSeizeNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  enum Mode : uint16_t {
    kWhoSeizesWhom = 0,
    kOpponent = 1,
    kIsSeizing = 2,
    kIsSeizer = 3,
    kIsSeized = 4,
    kAddPendingMeter = 5,
    kMeter = 6,
    kMoveDuration = 7,
    kMoveStandDistance = 8,
    kActiveMoveId = 9,
    kMoveIsTimed = 10,
    kSetLinkedInstance = 11,
  };
  enum Input : uint32_t { kActivate = 0, kCharacter = 1, kModeInput = 2 };

  // The base class is constructed before mode_, so the port counts read the mode straight from the
  // data. The third input is bound just for the two modes to which InputsOf gives three ports.
  AGPlayerSeizeNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, InputsOf(Read<uint16_t>(data, 0)), OutputsOf(Read<uint16_t>(data, 0))),
        mode_(Read<uint16_t>(data, 0)),
        pendingMode_(Read<int32_t>(data, 16)) {
    BindSignalInput(kActivate);
    BindUnsignedInput(kCharacter, &character_.introId, Read<uint32_t>(data, 8));
    if (mode_ == kAddPendingMeter) BindFloatInput(kModeInput, &amount_, Read<float>(data, 12));
    if (mode_ == kSetLinkedInstance) BindUnsignedInput(kModeInput, &linked_.introId, Read<uint32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // This comes before the early return because an id may be written in an activation that
    // carries no signal. The next signal would otherwise resolve through the handle cached for the
    // old id.
    if (Written(*this, kCharacter)) character_.cached = {0, 0};
    if (Written(*this, kModeInput)) linked_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, kActivate)) return;
    Instance* character = Resolve(*this, character_);
    if (character == nullptr) return;
    SeizeParticipant* participant = GetSeizeParticipant(character);
    SeizeSession* session = GetSeizeSession(character);
    const bool seizing = IsSeizeInProgress(character);
    // The attacker field counts only while a seize is in progress, so a value left in the record
    // can't make the character a seizer.
    const bool seizer = seizing && participant != nullptr && participant->attacker != 0;
    const SeizeMove* move = session != nullptr ? session->move : nullptr;
    switch (mode_) {
      case kWhoSeizesWhom:
        if (seizing && participant != nullptr) {
          Instance* other = GetSeizePartner(character);
          SendParty(seizer ? character : other, 1);
          SendParty(seizer ? other : character, 2);
        } else {
          Signal(*this, 3);
        }
        // Sent in both branches and after the parties, so whatever it triggers finds outputs 1 and
        // 2 already written.
        Signal(*this, 0);
        return;
      case kOpponent:
        if (seizing) SendParty(GetSeizePartner(character), 1);
        else Signal(*this, 2);
        Signal(*this, 0);
        return;
      case kIsSeizing: SendComparison(*this, seizing); return;
      case kIsSeizer: SendComparison(*this, seizer); return;
      case kIsSeized: SendComparison(*this, seizing && !seizer); return;
      case kAddPendingMeter:
        if (!seizing || session == nullptr) return;
        // Sends the pending amount as it was before this addition. With 0.25 pending and an amount
        // of 0.5, output 2 gets 0.25, output 1 gets 0.5 and the session then holds 0.75. Amounts
        // add up, while pendingMode is overwritten by the latest call.
        SendFloat(*this, 2, session->pendingMeter);
        session->pendingMeter += amount_;
        session->pendingMode = pendingMode_;
        SendFloat(*this, 1, amount_);
        Signal(*this, 0);
        return;
      case kMeter:
        if (session != nullptr) SendFloat(*this, 0, session->meter);
        return;
      case kMoveDuration:
        if (move != nullptr) SendFloat(*this, 0, move->duration);
        return;
      case kMoveStandDistance:
        if (move != nullptr) SendFloat(*this, 0, move->standDistance);
        return;
      case kActiveMoveId:
        // Read from an instance variable of the character, so it needs neither a session nor a
        // move.
        SendInt(*this, 0, VariableRef::MakeInstanceVariable(*character, "seize_attack_active_id").GetInt());
        return;
      case kMoveIsTimed:
        if (move != nullptr) SendComparison(*this, move->timed != 0);
        return;
      case kSetLinkedInstance:
        if (participant != nullptr) {
          bool changed = false;
          participant->linked = HandleOf(ResolveInstanceRefIfSet(linked_, &changed));
        }
        Signal(*this, 0);
        return;
      default: return;
    }
  }

 private:
  static uint32_t InputsOf(uint16_t mode) {
    return mode == kAddPendingMeter || mode == kSetLinkedInstance ? 3 : 2;
  }
  // Each count must exceed the highest output index its case in Activate uses: kWhoSeizesWhom
  // signals output 3 and so has four.
  static uint32_t OutputsOf(uint16_t mode) {
    switch (mode) {
      case kWhoSeizesWhom: return 4;
      case kOpponent:
      case kIsSeizing:
      case kIsSeizer:
      case kIsSeized:
      case kAddPendingMeter:
      case kMoveIsTimed: return 3;
      default: return 1;
    }
  }
  /// A party's intro id on the output, when it resolves.
  void SendParty(const Instance* party, uint32_t output) {
    if (party != nullptr) SendUnsigned(*this, output, party->uniqueId);
  }

  uint16_t mode_;
  int32_t pendingMode_;
  AGInstanceRef character_;
  AGInstanceRef linked_;
  float amount_ = 0.0f;
};

namespace {

const int32_t kPlayerSeizeRegistered[] = {Add<AGPlayerSeizeNode>(352)};

}  // namespace

}  // namespace zyn::nodes
