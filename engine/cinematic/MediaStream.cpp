#include "engine/cinematic/MediaStream.h"

namespace zyn {

ServiceSlot<MediaStreamHandlerFactory>& MediaStreamHandlerFactorySlot() {
  static LeastMediaStreamHandlerFactory least;
  static ServiceSlot<MediaStreamHandlerFactory> slot(least);
  return slot;
}

namespace {
MediaStreamHandler* g_globalCinematic = nullptr;
}  // namespace

MediaStreamHandler* GetGlobalCinematicHandler() { return g_globalCinematic; }
void SetGlobalCinematicHandler(MediaStreamHandler* handler) { g_globalCinematic = handler; }

}  // namespace zyn
