// The call index answers what a scan of the records from index 1 answers,
// whatever was added, removed, shifted or changed behind its back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/CallIndex.h"

namespace velk {
namespace {

std::string Record(const std::string& call) {
  std::string r = call;
  r.resize(80, ' ');
  return r;
}

int ScanFor(const RecordList& records, int last, const std::string& call) {
  const std::string key = Record(call).substr(0, 10);
  for (int i = 1; i <= last; ++i)
    if (records[static_cast<std::size_t>(i)].compare(0, 10, key) == 0) return i;
  return -1;
}

// A table as the station keeps it: slot 0 is the own station, 1..last the others.
struct Table {
  RecordList records{Record("OWN")};
  int last = 0;
  CallIndex index;

  void Add(const std::string& call) {
    records.push_back(Record(call));
    ++last;
    index.Added(Record(call), last);
  }
  void Remove(int i) {
    index.Removed(records[static_cast<std::size_t>(i)], i);
    records.erase(records.begin() + i);
    --last;
  }
};

TEST(CallIndex, AgreesWithAScanThroughGrowthEvictionAndChangesBehindItsBack) {
  std::mt19937 random(12345);
  // Mostly distinct calls, so that the index itself (not its rebuilds after
  // a repeated key) answers most look-ups; enough entries to grow the table
  // several times and wrap its probes round the end.
  auto call = [&] { return "N" + std::to_string(random() % 200000); };
  Table t;
  for (int step = 0; step < 20000; ++step) {
    const unsigned what = random() % 100;
    if (what < 55 || t.last < 2) {
      t.Add(call());
    } else if (what < 85) {
      t.Remove(1);  // the oldest makes room
    } else if (what < 90) {
      t.Remove(1 + static_cast<int>(random() % static_cast<unsigned>(t.last)));
    } else if (what < 86) {
      // A record relabelled in place, as the station marks it.
      t.records[1 + random() % static_cast<unsigned>(t.last)] = Record(call());
      t.index.MarkStale();
    } else if (what < 88) {
      // A record rewritten without telling the index: its old key must not
      // be found there any more.
      const std::size_t i = 1 + random() % static_cast<unsigned>(t.last);
      const std::string old = t.records[i].substr(0, 10);
      t.records[i] = Record("GONE" + std::to_string(step));
      ASSERT_EQ(t.index.Find(t.records, t.last, old), ScanFor(t.records, t.last, old)) << "step " << step;
    } else {
      // A station in the table, or most likely one that is not.
      const std::string c = what % 2 == 0 ? t.records[1 + random() % static_cast<unsigned>(t.last)].substr(0, 10) : call();
      ASSERT_EQ(t.index.Find(t.records, t.last, Record(c)), ScanFor(t.records, t.last, c)) << "step " << step << " " << c;
    }
  }
  for (int i = 1; i <= t.last; ++i) {
    const std::string c = t.records[static_cast<std::size_t>(i)].substr(0, 10);
    EXPECT_EQ(t.index.Find(t.records, t.last, Record(c)), ScanFor(t.records, t.last, c)) << c;
  }
}

TEST(CallIndex, KeysAreTenColumnsPaddedWithBlanks) {
  RecordList records{Record("OWN"), Record("N0CALL-15"), Record("N0CALL"), "SHORT"};
  CallIndex index;
  EXPECT_EQ(index.Find(records, 3, "N0CALL-15"), 1);
  EXPECT_EQ(index.Find(records, 3, "N0CALL    "), 2);
  EXPECT_EQ(index.Find(records, 3, "N0CALL-15 and more text"), 1);
  EXPECT_EQ(index.Find(records, 3, "N0CALL-1"), -1);
  // A record shorter than its key never matches it.
  EXPECT_EQ(index.Find(records, 3, "SHORT"), -1);
  EXPECT_EQ(index.Find(records, 3, ""), -1);
}

}  // namespace
}  // namespace velk
