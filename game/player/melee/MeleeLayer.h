#pragma once
// What a landed NPC blow asks of the melee layer: whether a contact of the attack volume may
// become a hit, the news that a blow landed, and whether the layer wants the push turned
// toward the attacker's heading. The least layer lets every contact through, hears nothing
// and asks for no turned push.
//
//   zyn::MeleeLayer& layer = zyn::GetMeleeLayer();
//   if (layer.TestContact(npc, victim, contact, attack)) layer.OnBlowLanded(npc, attack, victim);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct MeleeAttack;
struct OffensiveContactPayload;

class MeleeLayer {
 public:
  virtual ~MeleeLayer() = default;
  /// The melee contact test of the attacker's attack against the victim it touched.
  virtual bool TestContact(Instance& attacker, Instance& victim, const OffensiveContactPayload& contact,
                           const MeleeAttack& attack) = 0;
  /// A blow of the attack landed on the victim.
  virtual void OnBlowLanded(Instance& attacker, const MeleeAttack& attack, Instance& victim) = 0;
  /// Whether the knockback of the blow is to be turned toward the attacker's heading.
  virtual bool AsksDirectedKnockback(Instance& attacker, const MeleeAttack& attack, Instance& victim) = 0;
};

class LeastMeleeLayer final : public MeleeLayer {
 public:
  bool TestContact(Instance&, Instance&, const OffensiveContactPayload&, const MeleeAttack&) override { return true; }
  void OnBlowLanded(Instance&, const MeleeAttack&, Instance&) override {}
  bool AsksDirectedKnockback(Instance&, const MeleeAttack&, Instance&) override { return false; }
};

ServiceSlot<MeleeLayer>& MeleeLayerSlot();
/// The layer in force; never null.
inline MeleeLayer& GetMeleeLayer() { return MeleeLayerSlot().Get(); }

}  // namespace zyn
