/*
 * Tests the message functions: local date stamps and time zone offsets under several TZ settings,
 * the text of robot errors and prints, their silence while a tournament runs, the cutting of long
 * text and the nesting of sinks. Each test creates a RecordingSink and reads back what it
 * received. ZoneGuard changes TZ for one case at a time and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/messages.h"
#include "tests/support/recording_sink.h"

namespace {

// Runs a block with the process time zone set to tz, then restores it.
class ZoneGuard {
 public:
  // Remembers whether TZ was set, and its text, so the destructor can restore it exactly or unset
  // it; tzset makes the C library reread it.
  explicit ZoneGuard(const char* tz) {
    const char* old = std::getenv("TZ");
    hadOld_ = old != nullptr;
    if (hadOld_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (hadOld_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  bool hadOld_ = false;
  std::string old_;
};

// Uses timegm so the result does not depend on the TZ that ZoneGuard sets; month 12 becomes tm_mon
// 11.
std::time_t Utc(int year, int month, int day, int h, int m, int s) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return timegm(&t);
}

TEST(DateStamp, FormatsLocalTimeWithOffset) {
  struct Case {
    const char* tz;
    std::time_t when;
    const char* expected;
    // Hours and minutes packed as a decimal: +05:30 is 530 and -03:30 is -330.
    long offset;
  } cases[] = {
      {"CET-1", Utc(2026, 12, 14, 15, 15, 0), "Mon, 14 Dec 2026 16:15:00 +0100", 100},
      {"CET-1", Utc(2003, 3, 5, 8, 7, 3), "Wed, 05 Mar 2003 09:07:03 +0100", 100},
      {"UTC0", Utc(2003, 3, 5, 8, 7, 3), "Wed, 05 Mar 2003 08:07:03 +0000", 0},
      {"EST5", Utc(2003, 3, 5, 8, 7, 3), "Wed, 05 Mar 2003 03:07:03 -0500", -500},
      {"IST-5:30", Utc(2003, 3, 5, 8, 7, 3), "Wed, 05 Mar 2003 13:37:03 +0530", 530},
      {"NST3:30", Utc(2003, 3, 5, 8, 7, 3), "Wed, 05 Mar 2003 04:37:03 -0330", -330},
  };
  for (const Case& c : cases) {
    ZoneGuard zone(c.tz);
    EXPECT_EQ(DateStamp(c.when), c.expected) << c.tz;
    // Every stamp has the fixed width of "Wed, 05 Mar 2003 08:07:03 +0000", which is 31
    // characters.
    EXPECT_EQ(std::string(DateStamp(c.when)).size(), 31u);
    EXPECT_EQ(GetTimezoneOffset(c.when), c.offset) << c.tz;
  }
}

TEST(Messages, RobotErrorCountsInstructionsFromOne) {
  RecordingSink sink;
  // The instruction argument counts from zero, but the text counts from one, so 0 shows as 1 and
  // 41 shows as 42.
  RobotErrorMessage("Stack overflow", 0);
  RobotErrorMessage("Unknown instruction %d", 41, 7);
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[0].text, "Stack overflow at instruction 1.  Go to error?");
  EXPECT_EQ(sink.messages[0].length, 0);
  EXPECT_EQ(sink.messages[1].text, "Unknown instruction 7 at instruction 42.  Go to error?");
}

TEST(Messages, RobotPrintWithoutRobotHasEmptyName) {
  RecordingSink sink;
  RobotPrint(-1);
  EXPECT_EQ(sink.Texts(RecordedMessage::kRobotPrint), std::vector<std::string>{"Robot  prints -1"});
}

bool AlwaysRunning() { return true; }
int RobotZero() { return 0; }
const char* Alpha(int) { return "Alpha"; }

TEST(Messages, RobotMessagesSilentDuringTournament) {
  RecordingSink sink;
  // Only the first print is recorded, under Alpha's name, because it comes before the tournament
  // query reports running.
  SetCurrentRobotQuery(RobotZero, Alpha);
  RobotPrint(-1);
  SetTournamentRunningQuery(AlwaysRunning);
  RobotPrint(5);
  RobotErrorMessage("Stack underflow", 3);
  // Clears both queries so that later tests run with no tournament and no current robot.
  SetTournamentRunningQuery(nullptr);
  SetCurrentRobotQuery(nullptr, nullptr);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, "Robot Alpha prints -1");
}

TEST(Messages, OverlongTextIsCutNotOverflowed) {
  RecordingSink sink;
  std::string big(5000, 'x');
  Error("%s", big.c_str());
  RobotErrorMessage("%s", 9, big.c_str());
  ASSERT_EQ(sink.messages.size(), 2u);
  // The 5000 characters are cut to one less than kMessageBufferSize.
  EXPECT_EQ(sink.messages[0].text.size(), kMessageBufferSize - 1);
  EXPECT_EQ(sink.messages[1].text.size(), kMessageBufferSize - 1);
}

TEST(Messages, SinkInstallRestoresPrevious) {
  RecordingSink outer;
  {
    RecordingSink inner;
    // Only inner receives this message; once inner is gone, outer receives again.
    Notify("inner %d", 1);
  }
  Notify("outer %d", 2);
  EXPECT_EQ(outer.Texts(RecordedMessage::kNotify), std::vector<std::string>{"outer 2"});
}

}  // namespace
