#pragma once
// Markup links read their traversal settings and link template from the battle conductor's
// settings; the start-up installs that source in place of the navigation layer's empty one.
//
//   InstallConductorLinkTraversal();   // once, with the other NPC services

void InstallConductorLinkTraversal();
