#pragma once
// One telemetry event: a name and typed fields ordered by name, owned by the event. A
// channel makes it with the fixed fields; the game adds its own and hands it back to the
// channel, which prints it into the open batch at once.
//
//   Feldra::ZMetricEvent* event = channel->CreateEvent("Kill");
//   event->AddText("s_Weapon", "pistol");
//   event->AddInt("i32_Count", 2);
//   channel->AddEvent(event, true);   // destroyed once it is in the batch

#include <cstdint>

#include "online/feldra/core/containers/TOrderedMap.h"
#include "online/feldra/core/text/ZString.h"
#include "online/feldra/metrics/MetricValues.h"

namespace Feldra {

class ZJsonObject;

class ZMetricEvent : public ZObject {
 public:
  using Fields = TOrderedMap<ZString, IMetricValue*>;

  explicit ZMetricEvent(const ZString& name) : name_(name) {}
  /// Destroys every value.
  ~ZMetricEvent() override;
  ZMetricEvent(const ZMetricEvent&) = delete;
  ZMetricEvent& operator=(const ZMetricEvent&) = delete;

  /// A copy of the text with every double quote made an apostrophe (the caller's text is
  /// left as it was). A name given again takes the new value.
  void AddText(const ZString& name, const ZString& text);
  void AddInt(const ZString& name, int32_t value);
  void AddInt64(const ZString& name, int64_t value);
  void AddDouble(const ZString& name, double value);

  const ZString& GetName() const { return name_; }
  const Fields& GetFields() const { return fields_; }
  /// The field's value, or null.
  const IMetricValue* Find(const ZString& name) const;
  /// The event object: "s__Name" with the event's name, then one member per field, texts
  /// quoted and numbers bare. False when memory cannot be had.
  bool FillObject(ZJsonObject& object) const;

 private:
  /// The field's value when it is of kind `Value`, made when missing; a value of another
  /// kind is replaced by a new one, so a field never changes kind in place.
  template <typename Value, typename Raw>
  void Put(const ZString& name, Raw raw);

  ZString name_;
  Fields fields_;
};

}  // namespace Feldra
