#pragma once
// The pieces of a multi-piece object (families 30 and 34): up to 28 child instances, each
// with its state (launched, destroyed and fading, removed), the time its next step is due,
// and its hit points. The family keeps the list in its user data and drives it through the
// routines here each frame and from its messages.
//
//   zyn::SetPieceLaunched(list, i, definitions, now);        // flying, fades later
//   if (zyn::FadePiece(list, i, definitions, now)) ...       // removed this frame
//   zyn::DamagePiece(list, message, definitions, now);       // hit points, damage models
//
// Times are milliseconds of the game clock, passed in by the family.

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"
#include "game/components/parts/PieceDefinitions.h"

namespace zyn {

class Instance;
class PhysicsBody;

/// What a piece is doing.
enum class PieceState : uint32_t {
  kWaiting = 0,
  kLaunched = 2,
  kFading = 3,
  kRemoved = 4,
};

struct PieceRecord {
  PieceState state;
  uint32_t time;       ///< ms when the fade starts (launched) or started (fading); 0 never
  int16_t hitPoints;
  uint16_t spare;
};

struct PartList {
  static constexpr uint32_t kCapacity = 28;

  Instance* pieces[kCapacity];
  PieceRecord records[kCapacity];
  int32_t count;

  /// The pieces' slots in use (count clamped to the capacity).
  uint32_t Size() const;
};

/// A 30 Hz frame in milliseconds.
inline constexpr float kPieceFrameMs = 33.333332f;

/// The instance that caused some damage: its damage-source id, its damage kind (0 none) and
/// its object data flags (8 character, 0x10 object).
struct PieceDamageSource {
  uint32_t id;
  uint32_t kind;
  uint32_t objectFlags;
};

/// A hit on one piece.
struct PieceDamageMessage {
  float amount;
  Instance* piece;
  PieceDamageSource source;
};

/// Launched: due to fade frames-until-fade from now (never for 0 frames); the piece's rigid
/// body no longer follows its parent.
void SetPieceLaunched(PartList& list, uint32_t index, std::span<const PieceDefinition> definitions, uint32_t now);
/// Every piece in the list, as SetPieceLaunched; empty slots are left as they are.
void SetAllPiecesLaunched(PartList& list, std::span<const PieceDefinition> definitions, uint32_t now);
/// A launched piece whose time has passed starts to fade; a fading piece's fade value grows
/// with the time since over the fade frames (at once for fewer than 1) and at 1 the piece is
/// removed. True when removed now.
bool FadePiece(PartList& list, uint32_t index, std::span<const PieceDefinition> definitions, uint32_t now);
/// Empties the slot: the piece is faded out, its physics released and it is removed now.
void RemovePiece(PartList& list, uint32_t index);
/// Removes the pieces below the kill height; true when no piece is left.
bool RemovePiecesBelowKillHeight(PartList& list, float killHeight);

/// Hit points 0, fading from now + frames-until-fade, its markups gone and its destroyed
/// animation played once.
void DestroyPiece(PieceRecord& record, const PieceDefinition& definition, Instance& piece, uint32_t now);
/// The hit on a launched piece that takes the source's damage: hit points go down by the
/// amount; at 0 the piece is destroyed, else the first damage state (in list order) whose
/// share lies in [after, before) gives the piece its model and animation. False when the
/// message names no launched piece or the damage is refused.
bool DamagePiece(PartList& list, const PieceDamageMessage& message, std::span<const PieceDefinition> definitions,
                 uint32_t now);
/// True for a listed source; else with kListedOnly only for sources of no kind; else when a
/// kind flag matches for a character or an object of flag 0x10. No filter accepts all.
bool AcceptsDamage(const PieceDamageFilter* filter, const PieceDamageSource& source);

/// A hit or push as trigger conditions see it.
struct TriggerHit {
  uint32_t kind;
  bool byPlayer;
  Vector3 first;
  Vector3 second;
};
/// A trigger's hit condition: kind 10 with the contact bit and a vector longer than its
/// threshold; the player's kinds 0-5 and 13 by their bits; kind 6 from anyone.
bool TriggerAccepts(const TriggerDefinition& trigger, const TriggerHit& hit);

/// Sum of the pieces' body masses.
float TotalPieceMass(const PartList& list);
/// Multiplies every piece body's mass and inertia by the factor.
void ScalePieceMasses(PartList& list, float factor);
/// Scales the pieces so their masses keep their ratios and add up to `mass`; nothing when
/// the pieces have no mass.
void SetTotalPieceMass(PartList& list, float mass);

/// A push on a piece: point, impulse, force, torque and its kind.
struct PieceImpulse {
  Vector3 point;
  Vector3 impulse;
  Vector3 force;
  Vector3 torque;
  uint32_t kind;
};
/// Kind 7 scales the push by PieceMaterialFactor (nothing at 0); the body wakes and takes the
/// impulse and force at the point (its position when the point is near zero) and the torque,
/// each when not near zero.
void ApplyPieceImpulse(Instance& piece, const PieceImpulse& push);
/// The smallest surface-material percentage of the body's shapes x 0.01; 1 without shapes.
float PieceMaterialFactor(const Instance& piece);

/// The body of a piece instance, or null.
PhysicsBody* PieceBody(const Instance* piece);

}  // namespace zyn
