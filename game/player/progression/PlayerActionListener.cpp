#include "game/player/progression/PlayerActionListener.h"

#include <algorithm>
#include <vector>

namespace zyn {
namespace {

// Made on first use and deleted when the last listener leaves, so that no listener outlives
// the list it is on at shutdown.
std::vector<PlayerActionListener*>* g_listeners = nullptr;

}  // namespace

PlayerActionListener::PlayerActionListener() {
  if (g_listeners == nullptr) g_listeners = new std::vector<PlayerActionListener*>();
  g_listeners->push_back(this);
}

PlayerActionListener::~PlayerActionListener() {
  if (g_listeners == nullptr) return;
  g_listeners->erase(std::remove(g_listeners->begin(), g_listeners->end(), this), g_listeners->end());
  if (!g_listeners->empty()) return;
  delete g_listeners;
  g_listeners = nullptr;
}

uint32_t PlayerActionListener::ListenerCount() {
  return g_listeners != nullptr ? static_cast<uint32_t>(g_listeners->size()) : 0;
}

void BroadcastPlayerDied(Player& player) {
  if (g_listeners == nullptr) return;
  // A listener may leave (or another join) during its notification: walk a copy.
  const std::vector<PlayerActionListener*> listeners = *g_listeners;
  for (PlayerActionListener* listener : listeners) {
    const bool stillListed =
        g_listeners != nullptr && std::find(g_listeners->begin(), g_listeners->end(), listener) != g_listeners->end();
    if (stillListed) listener->OnPlayerDied(player);
  }
}

}  // namespace zyn
