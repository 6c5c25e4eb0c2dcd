#pragma once
// The NPC's hooks in its proxy's update: the free-motion step and the body contacts
// (NpcComponent::StepFreeMotion, NpcComponent::EvaluateProxyContacts).
//
//   InstallNpcProxyHooks();   // the game's start-up, once

/// Hands the hooks to the game's instance links.
void InstallNpcProxyHooks();
