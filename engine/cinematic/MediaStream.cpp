#include "engine/cinematic/MediaStream.h"

namespace zyn {

ServiceSlot<MediaStreamHandlerFactory>& MediaStreamHandlerFactorySlot() {
  static LeastMediaStreamHandlerFactory least;
  static ServiceSlot<MediaStreamHandlerFactory> slot(least);
  return slot;
}

}  // namespace zyn
