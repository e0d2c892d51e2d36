#include "traffic/Bulletins.h"

#include <algorithm>

#include "core/Basic.h"
#include "traffic/Messages.h"

namespace velk {

namespace {

constexpr int kKeyWidth = 12;

int LastBulletin(const MessageState& m) {
  return std::clamp(m.bulletinCount, 0, std::min(kBulletinTop, static_cast<int>(m.bulletins.size()) - 2));
}

}  // namespace

std::string BulletinKey(std::string_view sender, std::string_view addressee) {
  const std::string call = Left(RTrim(sender), 9);
  const int n = static_cast<int>(call.size());
  // A long call leaves less room for the addressee; the filler "B" makes the
  // shortened tail still read as "BLN" + digit for a seven-letter call.
  const std::string filler = n > 6 ? "B" : " ";
  return Pad(call + ">" + filler + Right(addressee, 10 - n), kKeyWidth);
}

void StoreBulletin(TrafficContext s, std::string_view line, int column, std::string_view sender,
                   std::string_view addressee) {
  MessageState& m = s.traffic.msgs;
  m.bulletinCount = LastBulletin(m);
  const std::string key = BulletinKey(sender, addressee);
  const int textStart = column + 10;
  const int brace = Instr(textStart, line, "{");
  const std::string text = brace > 0 ? Mid(line, textStart, brace - textStart) : Mid(line, textStart);
  const std::string fresh = Pad(key + text, kBulletinWidth);
  m.bulletins[kBulletinScratch] = fresh;

  int insertAt = 1;
  int replace = 0;
  for (int i = 1; i <= m.bulletinCount; ++i) {
    const std::string& old = m.bulletins[static_cast<std::size_t>(i)];
    if (old == fresh) return;  // heard before: nothing new
    if (Left(old, kKeyWidth) == key) {
      replace = i;
      break;
    }
    if (old < fresh) insertAt = i + 1;
  }

  if (replace > 0) {
    m.bulletins[static_cast<std::size_t>(replace)] = fresh;
  } else {
    // A full table keeps the first 23 in order: a bulletin that sorts after
    // all of them is not kept, and one that sorts before pushes the last out.
    if (insertAt > kBulletinTop) return;
    m.bulletinCount = std::min(m.bulletinCount + 1, kBulletinTop);
    for (int j = m.bulletinCount; j > insertAt; --j) {
      m.bulletins[static_cast<std::size_t>(j)] = m.bulletins[static_cast<std::size_t>(j - 1)];
    }
    m.bulletins[static_cast<std::size_t>(insertAt)] = fresh;
  }
  s.core.newBulletin = -1;
}

void StoreOwnBulletin(TrafficContext s, std::string_view fromCall10, std::string_view packet) {
  StoreBulletin(s, packet, 0, fromCall10, ReceivedAddressee(packet, 0));
}

}  // namespace velk
