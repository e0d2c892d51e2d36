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
  // Index 1..last of the first record whose columns 1-10 equal call10, or -1.
  int Find(const RecordList& records, int last, std::string_view call10);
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

  void Rebuild(const RecordList& records, int last);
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

}  // namespace velk
