#include "core/CallIndex.h"

#include <cstring>

namespace velk {

CallIndex::Key CallIndex::KeyOf(std::string_view text) {
  char columns[10];
  std::memset(columns, ' ', sizeof columns);
  std::memcpy(columns, text.data(), text.size() < 10 ? text.size() : 10);
  Key key;
  std::memcpy(&key.head, columns, 8);
  std::memcpy(&key.tail, columns + 8, 2);
  return key;
}

std::size_t CallIndex::Home(const Key& key) const {
  // Calls differ mostly in a few middle letters: a multiply spreads every
  // byte over the high bits, which pick the slot.
  std::uint64_t h = (key.head ^ (static_cast<std::uint64_t>(key.tail) << 48 | key.tail)) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  return static_cast<std::size_t>(h) & (slots_.size() - 1);
}

std::size_t CallIndex::Probe(const Key& key) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(key);
  while (slots_[i].used && !(slots_[i].key == key)) i = (i + 1) & mask;
  return i;
}

void CallIndex::Grow(std::size_t entries) {
  std::size_t size = 16;
  while (size < entries * 2) size *= 2;
  if (size <= slots_.size()) return;
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(size, Slot{});
  used_ = 0;
  for (const Slot& slot : old) {
    if (slot.used) Insert(slot.key, slot.value);
  }
}

bool CallIndex::Insert(const Key& key, std::int32_t value) {
  if (slots_.empty() || (used_ + 1) * 2 > slots_.size()) Grow(used_ + 1);
  Slot& slot = slots_[Probe(key)];
  if (slot.used) return false;
  slot = Slot{key, true, value};
  ++used_;
  return true;
}

void CallIndex::Erase(std::size_t hole) {
  // Backward shift: each later entry of the run that may sit in the hole
  // moves up, so a probe never stops early at a gap.
  const std::size_t mask = slots_.size() - 1;
  slots_[hole].used = false;
  --used_;
  for (std::size_t i = (hole + 1) & mask; slots_[i].used; i = (i + 1) & mask) {
    const std::size_t home = Home(slots_[i].key);
    // The entry may move to the hole when the hole lies between its home and
    // where it is now, going round the end.
    const bool canMove = ((i - home) & mask) >= ((i - hole) & mask);
    if (!canMove) continue;
    slots_[hole] = slots_[i];
    slots_[i].used = false;
    hole = i;
  }
}

void CallIndex::Clear(int last) {
  const std::size_t count = static_cast<std::size_t>(last > 0 ? last : 0);
  slots_.assign(16, Slot{});
  used_ = 0;
  Grow(count);
  shift_ = 0;
  duplicates_ = false;
}

void CallIndex::Added(std::string_view call10, int index) {
  if (stale_) return;
  if (!Insert(KeyOf(call10), index + shift_)) duplicates_ = true;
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
  const std::size_t slot = Probe(KeyOf(call10));
  if (slots_[slot].used && slots_[slot].value - shift_ == 1) Erase(slot);
  if (++shift_ > (1 << 30)) stale_ = true;
}

}  // namespace velk
