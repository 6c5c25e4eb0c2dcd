/*
 * Supplies the default handler factory and the slot that holds it, both built on the first call.
 */
#include "engine/cinematic/MediaStream.h"

#include "engine/cinematic/CinematicHandler.h"

namespace zyn {
namespace {

class CinematicHandlerFactory final : public MediaStreamHandlerFactory {
 public:
  // The zyn:: qualifier is needed: without it the method would call itself.
  CinematicHandler* CreateCinematicHandler() override { return zyn::CreateCinematicHandler(); }
};

}  // namespace

ServiceSlot<MediaStreamHandlerFactory>& MediaStreamHandlerFactorySlot() {
  static CinematicHandlerFactory factory;
  static ServiceSlot<MediaStreamHandlerFactory> slot(factory, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
