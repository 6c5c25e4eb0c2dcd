#pragma once
// Change-tracked containers of dataset fields: besides its elements a container keeps a
// journal of the changes since it was last written, so an update of a large array carries
// only the changes. The whole container goes out at creation, after a change of master, and
// once the journal has grown past the elements' own size.
//
//   Corvane::MemberVector<int32_t> kills;
//   kills.PushBack(7);                       // journal: append 7
//   kills.Write(out, false);                 // 0, the journal; the journal empties
//   duplica.Read(in);                        // replays it; false: refused, nothing changed
//
// Wire form: a mode byte, 1 and the whole container (32-bit count, the elements) or 0 and
// the journal (32-bit count, each entry as kind byte, 32-bit index, element, 32-bit extra);
// any other mode reads nothing more. A count the message cannot hold, or an entry outside
// the elements, refuses the whole read.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "game/net/wire/DDLClassMetaType.h"
#include "game/net/wire/FieldWire.h"
#include "game/net/wire/WireCursor.h"
#include "net/kit/streams/ByteStream.h"

namespace Corvane {

/// How a container element travels: a plain element type as its little-endian word, a
/// record (through DDLClassMetaType) as its fields. A type the game supplies specialises it
/// beside its class; one of a varying size gives kBytes as its least size and a
/// `static bool Skip(FieldWire::Cursor&)` that reads past one element and answers whether
/// the message held it whole.
template <typename T>
struct ElementWire {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "elements are the kit's plain element types");
  static constexpr uint32_t kBytes = sizeof(T);
  /// Plain words as the host keeps them: a run of them is copied in one block.
  static constexpr bool kBlockCopy = true;
  static bool Write(ByteStream& out, const T& element) { return FieldWire::Write(out, element); }
  static void Read(FieldWire::Cursor& in, T& element) { FieldWire::Read(in, element); }
};

template <class R>
struct ElementWire<DDLClassMetaType<R>> {
  static constexpr uint32_t kBytes = DDLClassMetaType<R>::kWireBytes;
  static constexpr bool kBlockCopy = false;
  static bool Write(ByteStream& out, const DDLClassMetaType<R>& element) { return element.Write(out); }
  static void Read(FieldWire::Cursor& in, DDLClassMetaType<R>& element) { element.Read(in); }
  static bool Skip(FieldWire::Cursor& in)
    requires VaryingWireRecord<R>
  {
    return R::Skip(in);
  }
};

/// The journal's operation kinds, with the numbers they travel as.
enum class JournalKind : uint8_t {
  kPushFront = 7,
  kPushBack = 8,
  kPopFront = 9,
  kPopBack = 10,
  kInsert = 11,
  kInsertCopies = 12,
  kNothing = 13,  // lists only
  kErase = 14,
  kClear = 15,
  kAssign = 16,
};

/// The most elements a replayed journal may grow a container to: the copies of one insert
/// are not bounded by the message that carries them.
inline constexpr uint32_t kMaxJournalElements = 1u << 20;

template <typename T>
class MemberContainer {
  using Wire = ElementWire<T>;
  /// Elements whose size varies are checked one by one.
  static constexpr bool kVaryingSize = requires(FieldWire::Cursor& in) { Wire::Skip(in); };

 public:
  struct JournalEntry {
    JournalKind kind;
    uint32_t index;
    T element;
    uint32_t extra;
  };
  enum class Mode : uint8_t { kJournal = 0, kWhole = 1 };

  virtual ~MemberContainer() = default;

  uint32_t Size() const { return static_cast<uint32_t>(elements_.size()); }
  const T& operator[](uint32_t index) const { return elements_[index]; }
  const std::vector<T>& Elements() const { return elements_; }
  const std::vector<JournalEntry>& Journal() const { return journal_; }
  bool IsJournalValid() const { return journalValid_; }
  /// Bytes the elements take in memory.
  uint32_t ElementBytes() const { return Size() * static_cast<uint32_t>(sizeof(T)); }
  bool IsEqual(const MemberContainer& other) const { return elements_ == other.elements_; }
  /// Room for `count` elements without regrowing; no edit is recorded.
  void Reserve(uint32_t count) { elements_.reserve(count); }

  void PushBack(const T& element) {
    elements_.push_back(element);
    AddJournalEntry({JournalKind::kPushBack, Size() - 1, element, 1});
  }
  void PopBack() {
    if (elements_.empty()) return;
    elements_.pop_back();
    AddJournalEntry({JournalKind::kPopBack, Size(), T{}, 1});
  }
  /// Inserts before the element at the index (at the end for Size()).
  void Insert(uint32_t index, const T& element, uint32_t copies = 1) {
    index = std::min(index, Size());
    elements_.insert(elements_.begin() + index, copies, element);
    AddJournalEntry({copies == 1 ? JournalKind::kInsert : JournalKind::kInsertCopies, index, element, copies});
  }
  void Erase(uint32_t index) {
    if (index >= Size()) return;
    elements_.erase(elements_.begin() + index);
    AddJournalEntry({JournalKind::kErase, index, T{}, 1});
  }
  void Clear() {
    elements_.clear();
    AddJournalEntry({JournalKind::kClear, 0, T{}, 1});
  }
  void Set(uint32_t index, const T& element) {
    if (index >= Size()) return;
    elements_[index] = element;
    AddJournalEntry({JournalKind::kAssign, index, element, 1});
  }

  /// A change of master: the journal is given up, so the new master's next write is whole.
  void InvalidateJournal() {
    journal_.clear();
    journalValid_ = false;
  }

  /// The journal when it is valid and `full` is false, otherwise the whole container; the
  /// journal empties either way and is valid again.
  bool Write(ByteStream& out, bool full) const {
    const bool whole = full || !journalValid_;
    bool ok = true;
    if (whole) {
      // The mode byte and the count in one piece, made in a register: bytes stored one by
      // one and read back as a word would stall.
      const uint64_t header = static_cast<uint64_t>(Mode::kWhole) | uint64_t{Size()} << 8;
      ok = FieldWire::WriteBlock(out, &header, kHeaderBytes) && WriteElements(out);
    } else {
      ok = FieldWire::Write(out, static_cast<uint8_t>(Mode::kJournal)) && WriteJournal(out);
    }
    journal_.clear();
    journalValid_ = true;
    return ok;
  }

  /// False when the message is refused: the elements are as they were.
  bool Read(ByteStream& in) {
    const uint32_t start = in.GetPosition();
    if (!Validate(in)) return false;
    in.Seek(start);
    ReadValidated(in);
    return true;
  }

  /// Reads past the container's form and answers whether it may be applied: every count
  /// within the message and every journal entry inside the elements it finds.
  bool Validate(ByteStream& in) const {
    FieldWire::Cursor cursor(in);
    const bool valid = Validate(cursor);
    cursor.Sync();
    return valid;
  }
  bool Validate(FieldWire::Cursor& in) const {
    const Header header = ReadHeader(in);
    if (header.mode == static_cast<uint8_t>(Mode::kWhole)) {
      if (header.count > in.BytesLeft() / Wire::kBytes) return false;
      if constexpr (kVaryingSize) {
        for (uint32_t i = 0; i < header.count; ++i)
          if (!Wire::Skip(in)) return false;
      } else {
        in.Skip(header.count * Wire::kBytes);
      }
      return true;
    }
    if (header.mode != static_cast<uint8_t>(Mode::kJournal)) return true;  // nothing more to read
    if (header.count > in.BytesLeft() / kEntryWireBytes) return false;
    uint32_t size = Size();
    bool stopped = false;
    for (uint32_t i = 0; i < header.count; ++i) {
      JournalEntry entry{};
      if (!ReadEntryChecked(in, entry)) return false;
      if (stopped) continue;
      const Step step = Classify(entry, size);
      if (step == Step::kRefuse) return false;
      stopped = step == Step::kStop;
    }
    return true;
  }

  /// Applies a form Validate accepted.
  void ReadValidated(ByteStream& in) {
    FieldWire::Cursor cursor(in);
    ReadValidated(cursor);
    cursor.Sync();
  }
  void ReadValidated(FieldWire::Cursor& in) {
    const Header header = ReadHeader(in);
    if (header.mode == static_cast<uint8_t>(Mode::kWhole)) {
      elements_.resize(header.count);
      if constexpr (Wire::kBlockCopy) {
        const uint32_t bytes = std::min(header.count * Wire::kBytes, in.BytesLeft());
        if (bytes != 0) std::memcpy(elements_.data(), in.Here(), bytes);
        in.Skip(bytes);
      } else {
        for (T& element : elements_) Wire::Read(in, element);
      }
      return;
    }
    if (header.mode != static_cast<uint8_t>(Mode::kJournal)) return;
    uint32_t size = Size();
    bool stopped = false;
    for (uint32_t i = 0; i < header.count; ++i) {
      const JournalEntry entry = ReadEntry(in);
      if (stopped) continue;
      const Step step = Classify(entry, size);
      if (step == Step::kApply) Apply(entry);
      stopped = step == Step::kStop;
    }
  }

 protected:
  MemberContainer() = default;
  MemberContainer(const MemberContainer&) = default;
  MemberContainer& operator=(const MemberContainer&) = default;

  /// Whether the container takes the list-only kinds (and stops at a kind it does not know).
  virtual bool IsList() const = 0;

  /// Records a change while the journal is valid; a journal that has grown past the
  /// elements' own size is given up until the next write.
  void AddJournalEntry(const JournalEntry& entry) {
    if (journal_.size() * sizeof(JournalEntry) > ElementBytes()) InvalidateJournal();
    if (journalValid_) journal_.push_back(entry);
  }

  std::vector<T> elements_;

 private:
  static constexpr uint32_t kEntryWireBytes = 1 + 4 + Wire::kBytes + 4;
  /// The mode byte and the 32-bit count of the whole form.
  static constexpr uint32_t kHeaderBytes = 1 + 4;

  bool WriteElements(ByteStream& out) const {
    if constexpr (Wire::kBlockCopy) {
      return elements_.empty() || FieldWire::WriteBlock(out, elements_.data(), ElementBytes());
    } else {
      for (const T& element : elements_)
        if (!Wire::Write(out, element)) return false;
      return true;
    }
  }
  bool WriteJournal(ByteStream& out) const {
    bool ok = FieldWire::Write(out, static_cast<uint32_t>(journal_.size()));
    for (const JournalEntry& entry : journal_) {
      ok = ok && FieldWire::Write(out, static_cast<uint8_t>(entry.kind)) && FieldWire::Write(out, entry.index) &&
           Wire::Write(out, entry.element) && FieldWire::Write(out, entry.extra);
    }
    return ok;
  }
  struct Header {
    uint8_t mode;
    uint32_t count;  // of elements or of journal entries; 0 for another mode
  };
  /// The mode byte and, for the whole form and the journal, the count; a message that ends
  /// before them reads them as 0.
  static Header ReadHeader(FieldWire::Cursor& in) {
    Header header{0, 0};
    FieldWire::Read(in, header.mode);
    if (header.mode == static_cast<uint8_t>(Mode::kWhole) || header.mode == static_cast<uint8_t>(Mode::kJournal))
      FieldWire::Read(in, header.count);
    return header;
  }
  /// An entry as Validate reads it: an element of a varying size is only read past, and
  /// false when the message does not hold it whole (a fixed-size one the count covered).
  static bool ReadEntryChecked(FieldWire::Cursor& in, JournalEntry& entry) {
    if constexpr (!kVaryingSize) {
      entry = ReadEntry(in);
      return true;
    } else {
      uint8_t kind = 0;
      FieldWire::Read(in, kind);
      entry.kind = static_cast<JournalKind>(kind);
      FieldWire::Read(in, entry.index);
      if (!Wire::Skip(in) || in.BytesLeft() < sizeof(entry.extra)) return false;
      FieldWire::Read(in, entry.extra);
      return true;
    }
  }
  static JournalEntry ReadEntry(FieldWire::Cursor& in) {
    JournalEntry entry{};
    uint8_t kind = 0;
    FieldWire::Read(in, kind);
    entry.kind = static_cast<JournalKind>(kind);
    FieldWire::Read(in, entry.index);
    Wire::Read(in, entry.element);
    FieldWire::Read(in, entry.extra);
    return entry;
  }

  enum class Step { kApply, kSkip, kStop, kRefuse };

  /// What the entry does to a container of `size` elements, and the size after it. A vector
  /// skips a kind it does not know (the list-only ones among them); a list stops there.
  Step Classify(const JournalEntry& entry, uint32_t& size) const {
    switch (entry.kind) {
      case JournalKind::kPushFront:
      case JournalKind::kPopFront:
      case JournalKind::kNothing:
        if (!IsList()) return Step::kSkip;
        if (entry.kind == JournalKind::kNothing) return Step::kSkip;
        if (entry.kind == JournalKind::kPushFront) return Grow(size, 1);
        return Shrink(size);
      case JournalKind::kPushBack:
        return Grow(size, 1);
      case JournalKind::kPopBack:
        // A vector removes the back element only when it has one; a list's pop of nothing
        // is refused.
        if (size == 0 && !IsList()) return Step::kSkip;
        return Shrink(size);
      case JournalKind::kInsert:
      case JournalKind::kInsertCopies:
        if (entry.index > size) return Step::kRefuse;
        return Grow(size, entry.kind == JournalKind::kInsert ? 1 : entry.extra);
      case JournalKind::kErase:
        if (entry.index >= size) return Step::kRefuse;
        --size;
        return Step::kApply;
      case JournalKind::kClear:
        size = 0;
        return Step::kApply;
      case JournalKind::kAssign:
        return entry.index < size ? Step::kApply : Step::kRefuse;
    }
    return IsList() ? Step::kStop : Step::kSkip;
  }
  static Step Grow(uint32_t& size, uint32_t count) {
    if (count > kMaxJournalElements - size) return Step::kRefuse;
    size += count;
    return Step::kApply;
  }
  static Step Shrink(uint32_t& size) {
    if (size == 0) return Step::kRefuse;
    --size;
    return Step::kApply;
  }

  /// Replays one entry Classify accepted.
  void Apply(const JournalEntry& entry) {
    switch (entry.kind) {
      case JournalKind::kPushFront:
        elements_.insert(elements_.begin(), entry.element);
        return;
      case JournalKind::kPopFront:
        elements_.erase(elements_.begin());
        return;
      case JournalKind::kPushBack:
        elements_.push_back(entry.element);
        return;
      case JournalKind::kPopBack:
        elements_.pop_back();
        return;
      case JournalKind::kInsert:
        elements_.insert(elements_.begin() + entry.index, entry.element);
        return;
      case JournalKind::kInsertCopies:
        elements_.insert(elements_.begin() + entry.index, entry.extra, entry.element);
        return;
      case JournalKind::kErase:
        elements_.erase(elements_.begin() + entry.index);
        return;
      case JournalKind::kClear:
        elements_.clear();
        return;
      case JournalKind::kAssign:
        elements_[entry.index] = entry.element;
        return;
      case JournalKind::kNothing:
        return;
    }
  }

  mutable std::vector<JournalEntry> journal_;
  mutable bool journalValid_ = true;
};

template <typename T>
class MemberVector final : public MemberContainer<T> {
 public:
  MemberVector() = default;
  MemberVector(const MemberVector&) = default;
  MemberVector& operator=(const MemberVector&) = default;

 protected:
  bool IsList() const override { return false; }
};

template <typename T>
class MemberList final : public MemberContainer<T> {
 public:
  MemberList() = default;
  MemberList(const MemberList&) = default;
  MemberList& operator=(const MemberList&) = default;

  void PushFront(const T& element) {
    this->elements_.insert(this->elements_.begin(), element);
    this->AddJournalEntry({JournalKind::kPushFront, 0, element, 1});
  }
  void PopFront() {
    if (this->elements_.empty()) return;
    this->elements_.erase(this->elements_.begin());
    this->AddJournalEntry({JournalKind::kPopFront, 0, T{}, 1});
  }

 protected:
  bool IsList() const override { return true; }
};

}  // namespace Corvane
