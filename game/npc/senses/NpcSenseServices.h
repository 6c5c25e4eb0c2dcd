#pragma once
// The NPC senses' answers to the seams of the layers below that ask about NPC perception: a
// seize winner's notice of its partner (SeizeNpcReactions), and the registration of sensible
// instances (SensingParts): an instance born with a sensible component joins the registered
// list that NPC senses sweep, and leaves it with its component. The shell installs them once.
//
//   InstallNpcSenseServices();   // the game's start-up

namespace zyn {
class SensingParts;
}

/// The registration of sensible instances with NPC senses (what the start-up installs).
zyn::SensingParts& NpcSensibleRegistry();
void InstallNpcSenseServices();
