#pragma once
// What the player's conditions on targets, senses, headings, slopes and water ask of the
// subsystems that keep it elsewhere: her camera component's matrices and the point of the
// camera state stored for her key, whether an object is flagged dead, its health and drawable
// visibility, the contact records of her proxy, the network player linked to her and her
// replicated melee victim, an instance's alliance, and an NPC component's first flag bit and time
// stamp. The least sources have no camera, nobody dead, no health, nothing visible, no
// contacts, no network player (offline), alliance 0 and no NPC component.
//
//   zyn::Matrix camera;
//   if (zyn::GetPlayerConditionSources().CameraMatrix(*owner, &camera)) ...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class Player;

/// One contact record of a proxy component.
struct ProxyContactRecord {
  static constexpr uint32_t kNeither = 0, kBody = 1, kMesh = 2;
  uint32_t kind = kNeither;
  /// kBody: the collision-material word its shape kind selects (0 for kinds other than 0, 1, 3
  /// or without a material record).
  uint16_t bodyMaterial = 0;
  /// kMesh: the mesh's flag byte (bit 0 flagged) and the touched triangle's material flags.
  uint8_t meshFlags = 0;
  uint16_t triangleFlags = 0;
};

class PlayerConditionSources {
 public:
  virtual ~PlayerConditionSources() = default;
  /// The matrix of her camera component; false without one.
  virtual bool CameraMatrix(Instance& player, Matrix* out) = 0;
  /// The matrix of her camera component's active controller; false without one.
  virtual bool ActiveCameraMatrix(Instance& player, Matrix* out) = 0;
  /// The point that follows the two matrices of the camera state stored for her camera key;
  /// false when her camera component cannot be had.
  virtual bool CameraStatePoint(Instance& player, Vector3* out) = 0;
  /// The object component's dead flag (0x20).
  virtual bool IsFlaggedDead(Instance& object) = 0;
  /// The current health of its health component; false without one.
  virtual bool CurrentHealth(Instance& object, float* out) = 0;
  /// Its drawable component exists and is flagged visible.
  virtual bool IsDrawableVisible(Instance& object) = 0;
  /// Her proxy component's contact records (at most `capacity`); the count written.
  virtual uint32_t ProxyContacts(Instance& player, ProxyContactRecord* out, uint32_t capacity) = 0;
  /// The player that the replicated player object of `other` links to; null without one.
  virtual Player* NetLinkedPlayer(Instance& other) = 0;
  /// The instance her replicated player's melee victim reference names; null without one.
  virtual Instance* NetMeleeVictim(Instance& player) = 0;
  /// The alliance of an instance (0 when none).
  virtual int32_t Alliance(Instance& object) = 0;
  /// An NPC component's first flag bit and time stamp (game ms); false without a component.
  virtual bool NpcTimedFlag(Instance& npc, bool* firstFlag, uint32_t* stampMs) = 0;
};

class LeastPlayerConditionSources final : public PlayerConditionSources {
 public:
  bool CameraMatrix(Instance&, Matrix*) override { return false; }
  bool ActiveCameraMatrix(Instance&, Matrix*) override { return false; }
  bool CameraStatePoint(Instance&, Vector3*) override { return false; }
  bool IsFlaggedDead(Instance&) override { return false; }
  bool CurrentHealth(Instance&, float*) override { return false; }
  bool IsDrawableVisible(Instance&) override { return false; }
  uint32_t ProxyContacts(Instance&, ProxyContactRecord*, uint32_t) override { return 0; }
  Player* NetLinkedPlayer(Instance&) override { return nullptr; }
  Instance* NetMeleeVictim(Instance&) override { return nullptr; }
  int32_t Alliance(Instance&) override { return 0; }
  bool NpcTimedFlag(Instance&, bool*, uint32_t*) override { return false; }
};

ServiceSlot<PlayerConditionSources>& PlayerConditionSourcesSlot();
/// The sources in force; never null.
inline PlayerConditionSources& GetPlayerConditionSources() { return PlayerConditionSourcesSlot().Get(); }

}  // namespace zyn
