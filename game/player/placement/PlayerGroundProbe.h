#pragma once
// The probe-ray test of the player's ground probe: her ground and fall query elements are
// aimed from a markup contact's point along its facing and refreshed (each only when it is
// due); the contact learns whether the ground element hit, how far below her the fall
// element's hit lies and what the fall element met, and the test says whether the contact
// stands.
//
//   zyn::PlayerGroundProbe probe{&player};
//   if (!contact.accepted) contact.accepted = probe.TestContact(contact);

namespace zyn {

class Player;
struct PlayerMarkupContact;

struct PlayerGroundProbe {
  const Player* player = nullptr;

  /// True when the ground element hit, or the fall element is missing or did not hit;
  /// otherwise true when her state's drop limit (entry 245, above 0) is passed, false when
  /// the fall element met a blocking surface or instance on a surface without the passable
  /// bit, else true.
  bool TestContact(PlayerMarkupContact& contact) const;
};

}  // namespace zyn
