// An index from a station's 10-column key (columns 1-10 of a record) to the
// record's place in its table, so finding a station among thousands takes
// one look-up instead of a scan. It answers exactly what a scan from index 1
// would (the first record with the key), and every answer is checked against
// the record itself: a record changed behind the index's back makes it
// rebuild, never answer wrong.
//
// The keys are ten bytes, so they are held in the slots themselves, in one
// flat array probed in order: a look-up reads one or two neighbouring slots
// instead of following a node and a string somewhere else in memory.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// A table of fixed-width records, index 0 the own station. A deque, so the
// oldest record leaving a full table (the one at index 1) moves one record,
// not all the others.
using RecordList = std::deque<std::string>;

class CallIndex {
 public:
  // Index 1..last of the first entry whose key (keyAt(i): the text whose
  // columns 1-10 are the key, valid for 1..last) equals call10, or -1.
  template <typename KeyAt>
  int Find(int last, std::string_view call10, KeyAt keyAt);
  // The same over a table of records.
  int Find(const RecordList& records, int last, std::string_view call10) {
    last = last < static_cast<int>(records.size()) ? last : static_cast<int>(records.size()) - 1;
    return Find(last, call10, [&records](int i) -> std::string_view { return records[static_cast<std::size_t>(i)]; });
  }
  // A record with this key was stored at `index` (the new last one).
  void Added(std::string_view call10, int index);
  // The record at `index` was removed and the ones above moved down by one.
  void Removed(std::string_view call10, int index);
  // The records or their order changed in bulk: rebuild on the next look-up.
  void MarkStale() { stale_ = true; }

  // A call padded or cut to ten columns, as two machine words.
  struct Key {
    std::uint64_t head = 0;  // columns 1-8
    std::uint16_t tail = 0;  // columns 9-10
    bool operator==(const Key&) const = default;
  };
  static Key KeyOf(std::string_view text);

 private:
  // Sixteen bytes, four slots to a cache line.
  struct Slot {
    Key key;
    bool used = false;
    std::int32_t value = 0;  // record index + shift_
  };

  template <typename KeyAt>
  void Rebuild(int last, KeyAt keyAt);
  void Clear(int last);
  std::size_t Home(const Key& key) const;
  // The slot holding key, or the empty slot where it would go.
  std::size_t Probe(const Key& key) const;
  // Stores key -> value unless the key is held already; false then.
  bool Insert(const Key& key, std::int32_t value);
  void Erase(std::size_t slot);
  void Grow(std::size_t entries);

  // Removing record 1 moves every record down by one, which is one step of
  // shift_ instead of a rewrite of every entry.
  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::size_t used_ = 0;
  std::int32_t shift_ = 0;  // a rebuild starts it again long before it could overflow
  bool stale_ = true;
  bool duplicates_ = false;  // some key is held by more than one record
};

template <typename KeyAt>
void CallIndex::Rebuild(int last, KeyAt keyAt) {
  Clear(last);
  for (int i = 1; i <= last; ++i) {
    if (!Insert(KeyOf(keyAt(i)), i)) duplicates_ = true;
  }
  stale_ = false;
}

template <typename KeyAt>
int CallIndex::Find(int last, std::string_view call10, KeyAt keyAt) {
  const Key key = KeyOf(call10);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (stale_) Rebuild(last, keyAt);
    const Slot& slot = slots_[Probe(key)];
    if (!slot.used) return -1;
    const long long index = static_cast<long long>(slot.value) - shift_;
    if (index >= 1 && index <= last) {
      const std::string_view text = keyAt(static_cast<int>(index));
      if (text.size() >= 10 && KeyOf(text) == key) return static_cast<int>(index);
    }
    stale_ = true;  // the entry there changed: look again from the table
  }
  return -1;
}

}  // namespace velk
