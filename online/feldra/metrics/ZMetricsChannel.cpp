#include "online/feldra/metrics/ZMetricsChannel.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/ZGameInterface.h"
#include "online/feldra/metrics/IMetricsSender.h"
#include "online/feldra/metrics/MetricsChannels.h"
#include "online/feldra/metrics/ZMetricEvent.h"

namespace Feldra {
namespace {

constexpr const char* kRegionField = "s__Region";

ZString TextOf(const char* text) { return ZString(text ? text : ""); }

}  // namespace

ZMetricsChannel::ZMetricsChannel(IMetricsSender* sender, ZGameInterface* gameInterface)
    : sender_(sender), gameInterface_(gameInterface) {
  ZGameInterface* game = gameInterface_;
  header_.Set("s__SID", TextOf(game ? game->GetSessionId() : nullptr));
  header_.Set("s__PVersionID", TextOf(game ? game->GetGameVersion() : nullptr));
  header_.Set("s__HID", TextOf(game ? game->GetHostPlatform() : nullptr));
  header_.Set(kRegionField, TextOf(game ? game->GetRegion() : nullptr));
  header_.Set("s__IPAddress", game ? game->GetClientAddress() : ZString(""));
  header_.Set("s__PID", TextOf(game ? game->GetGameName() : nullptr));
}

ZMetricsChannel::~ZMetricsChannel() { Delete(sender_); }

ZMetricEvent* ZMetricsChannel::CreateEvent(const ZString& name) {
  auto* event = New<ZMetricEvent>(name);
  if (!event) return nullptr;
  ZGameInterface* game = gameInterface_;
  // This game keeps no saves on the service: both save ids are empty texts.
  event->AddText("s__SaveID", "");
  event->AddText("s__PSaveID", "");
  event->AddText("s__Language", TextOf(game ? game->GetCurrentLanguageCode() : nullptr));
  event->AddInt("i32__STime", static_cast<int32_t>(MetricsClockMilliseconds()));
  event->AddInt("i32__GameTime", static_cast<int32_t>(game ? game->GetGameTime() : 0));
  event->AddInt("i32__SeqID", static_cast<int32_t>(NextMetricsSequence()));
  return event;
}

bool ZMetricsChannel::AddEvent(ZMetricEvent* event, bool destroyAfter) {
  if (!event) return false;  // no event would close the batch: that is Flush's job
  ZLockGuard guard(lock_);
  const bool added = sender_->Add(*this, event);
  if (added && destroyAfter) Delete(event);
  return added;
}

void ZMetricsChannel::Flush() {
  ZLockGuard guard(lock_);
  if (sender_->Add(*this, nullptr)) {
    sender_->Send(*this);  // the close sent the batch already: nothing is left to send
  } else {
    sender_->Reset();
  }
}

void ZMetricsChannel::SetHeaderField(const ZString& name, const ZString& value) { header_.Set(name, value); }

void ZMetricsChannel::SetUserId(const ZString& id) { header_.Set("s__UID", id); }

void ZMetricsChannel::SetDestinationTable(const ZString& name) {
  destinationTable_ = name;
  if (name.HasContent()) header_.Set("s__DestinationTable", name);
}

void ZMetricsChannel::RefreshRegion() {
  header_.Set(kRegionField, TextOf(gameInterface_ ? gameInterface_->GetRegion() : nullptr));
}

}  // namespace Feldra
