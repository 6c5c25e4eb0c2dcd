#pragma once
// The library's JSON document model: texts, objects and arrays, filled by the reader from
// service answers and by the library's writers before they serialise. Members live in a
// 16-bucket string map, so they are written in its fixed order.
//
//   Feldra::ZJsonDocument answer(body);          // a stream of bytes
//   if (answer.ok) {
//     const Feldra::ZJsonValue* d = answer.Get("d");
//   }
//
// Texts are decoded (escapes resolved, UTF-8 kept as its bytes); numbers, true, false and
// null are texts as written, not quoted. An empty object or array is no value (null).

#include <cstdint>

#include "online/feldra/core/IInputStream.h"
#include "online/feldra/core/containers/TList.h"
#include "online/feldra/core/containers/TMap.h"
#include "online/feldra/core/text/ZString.h"

namespace Feldra {

class ZJsonObject;

class ZJsonValue : public ZObject {
 public:
  enum Kind : int32_t { kText = 0, kObject = 1, kArray = 2 };

  /// An empty quoted text.
  ZJsonValue() = default;
  /// An object value, owning the object.
  explicit ZJsonValue(ZJsonObject* object) : kind(kObject), object(object), quoted(false) {}
  /// A text value.
  ZJsonValue(const ZString& text, bool quoted) : text(text), quoted(quoted) {}
  ~ZJsonValue() override { Clear(); }
  ZJsonValue(const ZJsonValue&) = delete;
  ZJsonValue& operator=(const ZJsonValue&) = delete;

  /// Makes this an array (clearing a value of another kind first) and appends the item,
  /// which it then owns.
  void AddItem(ZJsonValue* item);
  /// Deletes the items and the object and empties the text.
  void Clear();

  Kind kind = kText;
  ZString text{""};
  TList<ZJsonValue*> items{kInitialItems};
  ZJsonObject* object = nullptr;
  bool quoted = true;

 private:
  static constexpr uint32_t kInitialItems = 16;
};

class ZJsonObject : public ZObject {
 public:
  ZJsonObject() = default;
  ~ZJsonObject() override { Clear(); }
  ZJsonObject(const ZJsonObject&) = delete;
  ZJsonObject& operator=(const ZJsonObject&) = delete;

  /// The member's value, or null (also for a member whose value is null).
  ZJsonValue* Get(const ZString& name) const;
  /// Adds the member, owning its value (null allowed); a member of that name is replaced.
  void Set(const ZString& name, ZJsonValue* value);
  /// Deletes the member's value and removes it; false when there is none.
  bool Remove(const ZString& name);
  /// Deletes every member's value.
  void Clear();
  uint32_t Count() const { return members_.Count(); }
  /// Calls `visit(name, value)` for every member in the map's order.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    members_.ForEach(visit);
  }

 private:
  static constexpr uint32_t kBuckets = 16;
  TMap<ZString, ZJsonValue*> members_{kBuckets};
};

/// A top-level object read from a stream; `ok` tells whether it parsed.
class ZJsonDocument : public ZJsonObject {
 public:
  ZJsonDocument() = default;
  explicit ZJsonDocument(IInputStream& stream);

  bool ok = false;
};

/// Reads a JSON text whose top is an object into a document.
class ZJsonReader : public ZObject {
 public:
  explicit ZJsonReader(ZJsonDocument& document) : document_(document) {}

  /// Reads the stream's bytes; false (the document left empty) on any syntax error, a top
  /// that is not an object, an array item that is no value, or nesting past 64 levels.
  bool ParseStream(IInputStream& stream);
  /// As ParseStream, for a response body whose content type begins "application/json";
  /// false for any other type.
  bool ParseResponse(IInputStream& body, const ZString& contentType);

 private:
  ZJsonDocument& document_;
};

}  // namespace Feldra
