#pragma once
// The player layer's two markup tests that the markup manager's kind checks ask. Until the
// player layer installs its slope tests at game initialisation (MarkupGeometry.h) the least
// tests accept nothing; tests install their own.
//
//   if (zyn::PlayerMarkupTestA(markup)) ...

namespace zyn {

struct Markup;

using PlayerMarkupTest = bool (*)(const Markup& markup);

/// The first test: the vertical-pole test.
bool PlayerMarkupTestA(const Markup& markup);
/// The second test: the horizontal-pole test.
bool PlayerMarkupTestB(const Markup& markup);
/// Installs the two tests (null: accept nothing).
void SetPlayerMarkupTests(PlayerMarkupTest first, PlayerMarkupTest second);

}  // namespace zyn
