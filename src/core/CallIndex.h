// An index from a station's 10-column key (columns 1-10 of a record) to the
// record's place in its table, so finding a station among thousands takes
// one hash look-up instead of a scan. It answers exactly what a scan from
// index 1 would (the first record with the key), and every answer is checked
// against the record itself: a record changed behind the index's back makes
// it rebuild, never answer wrong.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velk {

class CallIndex {
 public:
  // Index 1..last of the first record whose columns 1-10 equal call10, or -1.
  int Find(const std::vector<std::string>& records, int last, std::string_view call10);
  // A record with this key was stored at `index` (the new last one).
  void Added(std::string_view call10, int index);
  // The record at `index` was removed and the ones above moved down by one.
  void Removed(std::string_view call10, int index);
  // The records or their order changed in bulk: rebuild on the next look-up.
  void MarkStale() { stale_ = true; }

 private:
  void Rebuild(const std::vector<std::string>& records, int last);

  // Key -> index + shift_. Removing record 1 moves every record down by one,
  // which is one step of shift_ instead of a rewrite of every entry.
  std::unordered_map<std::string, long long> map_;
  long long shift_ = 0;
  bool stale_ = true;
  bool duplicates_ = false;  // some key is held by more than one record
};

}  // namespace velk
