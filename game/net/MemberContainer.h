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
#include <vector>

#include "game/net/FieldWire.h"
#include "net/kit/streams/ByteStream.h"

namespace Corvane {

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
    bool ok = FieldWire::Write(out, static_cast<uint8_t>(whole ? Mode::kWhole : Mode::kJournal));
    ok = ok && (whole ? WriteAll(out) : WriteJournal(out));
    journal_.clear();
    journalValid_ = true;
    return ok;
  }

  /// False when the message is refused: the elements are as they were.
  bool Read(ByteStream& in) {
    uint8_t mode = 0;
    FieldWire::Read(in, mode);
    if (mode == static_cast<uint8_t>(Mode::kWhole)) return ReadAll(in);
    if (mode != static_cast<uint8_t>(Mode::kJournal)) return true;  // nothing more to read
    std::vector<JournalEntry> entries;
    if (!ReadJournal(in, entries)) return false;
    std::vector<T> replayed = elements_;
    if (!Replay(entries, replayed)) return false;
    elements_ = std::move(replayed);
    return true;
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
  static constexpr uint32_t kEntryWireBytes = 1 + 4 + sizeof(T) + 4;

  bool WriteAll(ByteStream& out) const {
    bool ok = FieldWire::Write(out, Size());
    for (const T& element : elements_) ok = ok && FieldWire::Write(out, element);
    return ok;
  }
  bool WriteJournal(ByteStream& out) const {
    bool ok = FieldWire::Write(out, static_cast<uint32_t>(journal_.size()));
    for (const JournalEntry& entry : journal_) {
      ok = ok && FieldWire::Write(out, static_cast<uint8_t>(entry.kind)) && FieldWire::Write(out, entry.index) &&
           FieldWire::Write(out, entry.element) && FieldWire::Write(out, entry.extra);
    }
    return ok;
  }
  bool ReadAll(ByteStream& in) {
    uint32_t count = 0;
    FieldWire::Read(in, count);
    if (count > FieldWire::BytesLeft(in) / sizeof(T)) return false;
    std::vector<T> read(count);
    for (T& element : read) FieldWire::Read(in, element);
    elements_ = std::move(read);
    return true;
  }
  static bool ReadJournal(ByteStream& in, std::vector<JournalEntry>& entries) {
    uint32_t count = 0;
    FieldWire::Read(in, count);
    if (count > FieldWire::BytesLeft(in) / kEntryWireBytes) return false;
    entries.resize(count);
    for (JournalEntry& entry : entries) {
      uint8_t kind = 0;
      FieldWire::Read(in, kind);
      entry.kind = static_cast<JournalKind>(kind);
      FieldWire::Read(in, entry.index);
      FieldWire::Read(in, entry.element);
      FieldWire::Read(in, entry.extra);
    }
    return true;
  }

  /// Applies the entries in order; false at the first one outside the elements. A vector
  /// skips a kind it does not know; a list stops there.
  bool Replay(const std::vector<JournalEntry>& entries, std::vector<T>& elements) const {
    for (const JournalEntry& entry : entries) {
      const uint32_t size = static_cast<uint32_t>(elements.size());
      switch (entry.kind) {
        case JournalKind::kPushFront:
        case JournalKind::kPopFront:
        case JournalKind::kNothing:
          if (!IsList()) continue;
          if (entry.kind == JournalKind::kPushFront) {
            if (size >= kMaxJournalElements) return false;
            elements.insert(elements.begin(), entry.element);
          } else if (entry.kind == JournalKind::kPopFront) {
            if (size == 0) return false;
            elements.erase(elements.begin());
          }
          continue;
        case JournalKind::kPushBack:
          if (size >= kMaxJournalElements) return false;
          elements.push_back(entry.element);
          continue;
        case JournalKind::kPopBack:
          if (size == 0) return false;
          elements.pop_back();
          continue;
        case JournalKind::kInsert:
        case JournalKind::kInsertCopies: {
          const uint32_t copies = entry.kind == JournalKind::kInsert ? 1 : entry.extra;
          if (entry.index > size || copies > kMaxJournalElements - size) return false;
          elements.insert(elements.begin() + entry.index, copies, entry.element);
          continue;
        }
        case JournalKind::kErase:
          if (entry.index >= size) return false;
          elements.erase(elements.begin() + entry.index);
          continue;
        case JournalKind::kClear:
          elements.clear();
          continue;
        case JournalKind::kAssign:
          if (entry.index >= size) return false;
          elements[entry.index] = entry.element;
          continue;
      }
      if (IsList()) return true;  // an unknown kind ends a list's replay
    }
    return true;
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
