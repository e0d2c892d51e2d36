#include "core/CallIndex.h"

namespace velk {

namespace {

std::string Key(std::string_view text) {
  std::string key(text.substr(0, 10));
  key.resize(10, ' ');
  return key;
}

}  // namespace

void CallIndex::Rebuild(const std::vector<std::string>& records, int last) {
  map_.clear();
  map_.reserve(static_cast<std::size_t>(last > 0 ? last : 0) * 2);
  shift_ = 0;
  duplicates_ = false;
  for (int i = 1; i <= last && i < static_cast<int>(records.size()); ++i) {
    if (!map_.emplace(Key(records[static_cast<std::size_t>(i)]), i).second) duplicates_ = true;
  }
  stale_ = false;
}

int CallIndex::Find(const std::vector<std::string>& records, int last, std::string_view call10) {
  const std::string key = Key(call10);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (stale_) Rebuild(records, last);
    const auto it = map_.find(key);
    if (it == map_.end()) return -1;
    const long long index = it->second - shift_;
    if (index >= 1 && index <= last && index < static_cast<long long>(records.size()) &&
        records[static_cast<std::size_t>(index)].compare(0, 10, key) == 0) {
      return static_cast<int>(index);
    }
    stale_ = true;  // the record there changed: look again from the records
  }
  return -1;
}

void CallIndex::Added(std::string_view call10, int index) {
  if (stale_) return;
  if (!map_.emplace(Key(call10), index + shift_).second) duplicates_ = true;
}

void CallIndex::Removed(std::string_view call10, int index) {
  if (stale_) return;
  // Another record may hold the same key; only a rebuild finds the next one.
  // A removal above record 1 renumbers part of the table: rare (the operator
  // deletes a station), so a rebuild on the next look-up is cheap enough.
  if (duplicates_ || index != 1) {
    stale_ = true;
    return;
  }
  const auto it = map_.find(Key(call10));
  if (it != map_.end() && it->second - shift_ == 1) map_.erase(it);
  ++shift_;
}

}  // namespace velk
