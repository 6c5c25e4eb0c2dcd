#pragma once
// The seize's struggle over its meter: each role's input (taps and stick flicks, a continuous
// rate, a timed drain), the meter update that drives the session from Starting through the
// struggle to its outcome, the start of a move with its start damage, follow-up moves and
// the goals. The host or an offline game decides; a client relays its player's input and
// follows the host.
//
//   zyn::UpdateSeizeInput(defender, participant, session, side.inputKind, side.input);
//   zyn::UpdateSeizeMeter(defender, attacker, session, session->move);

#include <cstdint>

#include "game/player/melee/seize/SeizeRecords.h"

namespace zyn {

class Instance;
class StateControl;
struct SeizeMeterInput;
struct SeizeMove;

/// The per-frame values of a local player's input: per action its axis value and state flags
/// (bit 2: pressed). Null where the player is not controlled here.
class SeizeInputState {
 public:
  virtual ~SeizeInputState() = default;
  virtual float AxisValue(int32_t action) const = 0;
  virtual uint32_t Flags(int32_t action) const = 0;
};
inline constexpr uint32_t kSeizeActionPressed = 0x4;

/// Entry 344 Update: the defender's input, the pending meter and the meter update.
void Seize_Defender_Update(StateControl* ctx);

void UpdateSeizeInput(Instance* character, SeizeParticipant* participant, SeizeSession* session, int32_t kind,
                      const SeizeMeterInput& block);
bool DetectSeizeInput(const SeizeInputState* input, const SeizeMeterInput& block, SeizeSession* session,
                      SeizeParticipant* participant, int32_t remoteAction);
bool ApplySeizeTapInput(const SeizeInputState* input, const SeizeMeterInput& block, SeizeSession* session,
                        SeizeParticipant* participant, int32_t remoteAction);
bool RelaySeizeInputToHost(Instance* character, const SeizeInputState* input, const SeizeMeterInput& block,
                           SeizeParticipant* participant);

void UpdateSeizeMeter(Instance* defender, Instance* attacker, SeizeSession* session, const SeizeMove* move);
void BeginSeizeMove(Instance* attacker, Instance* defender, SeizeSession* session);
SeizeState TryFollowUpSeizeMove(Instance* defender, Instance* attacker, SeizeSession* session, const SeizeMove* move);
SeizeState ResolveSeizeOutcome(Instance* defender, Instance* attacker, SeizeSession* session, const SeizeMove* move);
void AssignSeizeGoals(Instance* defender, Instance* attacker, SeizeSession* session);

bool AttackerWinsSeizeMeter(Instance* attacker, const SeizeSession* session);
bool DefenderWinsSeizeMeter(Instance* defender, const SeizeSession* session);
bool IsSeizeMeterAtZero(const SeizeSession* session);
bool IsSeizeMeterAtMax(const SeizeSession* session);
bool IsSeizeMeterDone(const SeizeSession* session);
void CommitPendingSeizeMeter(SeizeSession* session);
/// The meter step of a side: its sign tells which end the role pushes towards.
float GetSeizeMeterStep(int32_t kind, const SeizeMeterInput& block);

/// The session's end has been reached: now (start-time base) at or past the end time.
bool SeizeEndReached(const SeizeSession& session);

}  // namespace zyn
