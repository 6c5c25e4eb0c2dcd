#pragma once
// The base of the data-service objects the library reads from and writes to a service:
// properties, entries, feeds, operation results and the metadata document. Each knows the
// service root it belongs to, its own URI, whether it was read whole, and answers
// is-kind-of against the process-wide class numbers below.
//
//   Feldra::ZEntity* entity = ...;
//   if (object->IsKindOf(Feldra::GetDataObjectClasses().entity)) ...
//   Feldra::ZUrl url = entity->MakeUrl("Players('x')");   // relative to the service root

#include <cstdint>

#include "online/feldra/core/text/ZString.h"
#include "online/feldra/data/ZUrl.h"

namespace Feldra {

class ZJsonObject;
class ZJsonValue;

/// The class number of each data-object class, handed out once in this fixed order.
struct DataObjectClasses {
  int32_t property;
  int32_t entity;
  int32_t entityFeed;
  int32_t operationResult;
  int32_t operationValue;
  int32_t metadata;
};

/// The class numbers, registered on first use (once, whatever thread asks first).
const DataObjectClasses& GetDataObjectClasses();

class ZDataObject : public ZObject {
 public:
  /// Empty texts, not valid.
  ZDataObject() = default;
  /// The same with the service root text set.
  explicit ZDataObject(const ZString& serviceRoot) : serviceRoot_(serviceRoot) {}

  /// Answers whether the object is of the class with that number; the base is of none.
  virtual bool IsKindOf(int32_t classNumber) const;
  /// Writes the object into `target` (as members of it); false with the thread's last
  /// error set when it cannot be written. The base writes nothing.
  virtual bool WriteJson(ZJsonObject& target, int32_t mode);
  /// Reads one member of the object's JSON form; the base ignores it.
  virtual void ReadMember(const ZString& name, const ZJsonValue& value);
  /// Whether an answer can be read into the object at all; the base always can.
  virtual bool CanRead() const { return true; }

  bool IsValid() const { return valid_; }
  void SetValid(bool valid) { valid_ = valid; }
  const ZString& GetUri() const { return uri_; }
  void SetUri(const ZString& uri) { uri_ = uri; }
  const ZString& GetServiceRoot() const { return serviceRoot_; }
  void SetServiceRoot(const ZString& serviceRoot) { serviceRoot_ = serviceRoot; }

  /// The text as a URL when it holds "://", else the service root followed by the text.
  ZUrl MakeUrl(const ZString& text) const;
  /// MakeUrl of the URI text, or an empty URL when there is none.
  ZUrl GetUrl() const;

  /// The next free class number (the first is 0).
  static int32_t NextClassNumber();

 private:
  ZString uri_{""};
  ZString serviceRoot_{""};
  bool valid_ = false;
};

}  // namespace Feldra
