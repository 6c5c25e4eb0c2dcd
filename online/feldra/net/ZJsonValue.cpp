#include "online/feldra/net/ZJsonValue.h"

#include <rapidjson/reader.h>

#include <vector>

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/TAllocator.h"

namespace Feldra {
namespace {

// Deeper documents are refused: no service answer nests this far.
constexpr uint32_t kMaximumDepth = 64;
constexpr const char* kJsonContentType = "application/json";

// RapidJSON's events, building the value tree. An object or array being read is a frame;
// its finished value goes to the member key or array of the frame below.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
 public:
  explicit TreeBuilder(ZJsonDocument& document) : document_(document) {}
  ~TreeBuilder() {
    for (Frame& frame : frames_) frame.Discard(document_);
  }

  bool Null() { return Place(New<ZJsonValue>(ZString("null"), false)); }
  bool Bool(bool value) { return Place(New<ZJsonValue>(ZString(value ? "true" : "false"), false)); }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    return Place(New<ZJsonValue>(ZString(text, length), false));
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    return Place(New<ZJsonValue>(ZString(text, length), true));
  }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    frames_.back().key = ZString(text, length);
    return true;
  }
  bool StartObject() {
    if (frames_.size() >= kMaximumDepth) return false;
    ZJsonObject* object = frames_.empty() ? &document_ : New<ZJsonObject>();
    if (!object) return false;
    frames_.push_back(Frame{object, nullptr, ZString()});
    return true;
  }
  bool EndObject(rapidjson::SizeType members) {
    Frame frame = frames_.back();
    frames_.pop_back();
    if (frames_.empty()) return true;  // the document itself
    if (members == 0) {
      Delete(frame.object);
      return Place(nullptr);  // an empty object is no value
    }
    ZJsonValue* value = New<ZJsonValue>(frame.object);
    if (!value) Delete(frame.object);
    return value && Place(value);
  }
  bool StartArray() {
    if (frames_.empty()) return false;  // the top must be an object
    if (frames_.size() >= kMaximumDepth) return false;
    ZJsonValue* array = New<ZJsonValue>();
    if (!array) return false;
    array->kind = ZJsonValue::kArray;
    frames_.push_back(Frame{nullptr, array, ZString()});
    return true;
  }
  bool EndArray(rapidjson::SizeType items) {
    Frame frame = frames_.back();
    frames_.pop_back();
    if (items == 0) {
      Delete(frame.array);
      return Place(nullptr);  // an empty array is no value
    }
    return Place(frame.array);
  }

 private:
  struct Frame {
    ZJsonObject* object;  // the object being read, or null for an array
    ZJsonValue* array;
    ZString key;  // the member whose value comes next

    void Discard(ZJsonDocument& document) {
      if (object != &document) Delete(object);
      Delete(array);
    }
  };

  // Hands a finished value (or none) to the frame it belongs to.
  bool Place(ZJsonValue* value) {
    if (frames_.empty()) {
      Delete(value);
      return false;  // a top that is not an object
    }
    Frame& frame = frames_.back();
    if (frame.object) {
      frame.object->Set(frame.key, value);
      return true;
    }
    if (!value) return false;  // an array item that is no value ends the parse
    frame.array->AddItem(value);
    return true;
  }

  ZJsonDocument& document_;
  std::vector<Frame, TAllocator<Frame>> frames_;
};

// The stream's bytes, NUL-terminated for RapidJSON's in-place reader.
TList<char> ReadAll(IInputStream& stream) {
  TList<char> bytes(stream.Available() + 1);
  char piece[4096];
  for (uint32_t got; (got = stream.Read(piece, sizeof piece)) != 0;) bytes.AddRange(piece, got);
  bytes.Add('\0');
  return bytes;
}

}  // namespace

void ZJsonValue::AddItem(ZJsonValue* item) {
  if (kind != kArray) {
    Clear();
    kind = kArray;
  }
  items.Add(item);
}

void ZJsonValue::Clear() {
  for (ZJsonValue* item : items) Delete(item);
  items.Reset(kInitialItems);
  Delete(object);
  object = nullptr;
  text = ZString("");
}

ZJsonValue* ZJsonObject::Get(const ZString& name) const {
  ZJsonValue* const* value = members_.Find(name);
  return value ? *value : nullptr;
}

void ZJsonObject::Set(const ZString& name, ZJsonValue* value) {
  if (ZJsonValue** old = members_.Find(name)) Delete(*old);
  members_.Set(name, value);
}

bool ZJsonObject::Remove(const ZString& name) {
  ZJsonValue** value = members_.Find(name);
  if (!value) return false;
  Delete(*value);
  return members_.Remove(name);
}

void ZJsonObject::Clear() {
  members_.ForEach([](const ZString&, ZJsonValue* value) { Delete(value); });
  members_.Clear();
}

ZJsonDocument::ZJsonDocument(IInputStream& stream) { ok = ZJsonReader(*this).ParseStream(stream); }

bool ZJsonReader::ParseStream(IInputStream& stream) {
  document_.Clear();
  TList<char> bytes = ReadAll(stream);
  if (bytes[0] != '{') return false;  // the top object starts at the very first byte
  TreeBuilder builder(document_);
  rapidjson::Reader reader;
  rapidjson::InsituStringStream text(&bytes.At(0));
  constexpr unsigned kFlags =
      rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag;
  const bool parsed = !reader.Parse<kFlags>(text, builder).IsError();
  if (!parsed) document_.Clear();
  return parsed;
}

bool ZJsonReader::ParseResponse(IInputStream& body, const ZString& contentType) {
  if (!contentType.StartsWith(kJsonContentType)) return false;
  return ParseStream(body);
}

}  // namespace Feldra
