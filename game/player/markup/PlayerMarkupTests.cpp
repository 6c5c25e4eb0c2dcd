/*
 * Keeps two replaceable test functions for markups; a null pointer makes its test answer false, so
 * both reject everything until SetPlayerMarkupTests installs others.
 */
#include "game/player/markup/PlayerMarkupTests.h"

namespace zyn {
namespace {
PlayerMarkupTest g_first = nullptr;  // main thread only
PlayerMarkupTest g_second = nullptr;
}  // namespace

bool PlayerMarkupTestA(const Markup& markup) { return g_first != nullptr && g_first(markup); }

bool PlayerMarkupTestB(const Markup& markup) { return g_second != nullptr && g_second(markup); }

void SetPlayerMarkupTests(PlayerMarkupTest first, PlayerMarkupTest second) {
  g_first = first;
  g_second = second;
}

}  // namespace zyn
