#include "engine/core/events/EventWorld.h"

namespace zyn {
namespace {
EventInstances* gInstances = nullptr;
StreamingOnlyQuery gStreamingOnly = nullptr;
const GameRenderHooks* gGameRender = nullptr;
}  // namespace

void SetEventInstances(EventInstances* instances) { gInstances = instances; }
EventInstances* GetEventInstances() { return gInstances; }

void SetStreamingOnlyQuery(StreamingOnlyQuery query) { gStreamingOnly = query; }
bool IsStreamingOnlyFrame() { return gStreamingOnly != nullptr && gStreamingOnly(); }

void SetGameRenderHooks(const GameRenderHooks* hooks) { gGameRender = hooks; }
const GameRenderHooks* GetGameRenderHooks() { return gGameRender; }

}  // namespace zyn
