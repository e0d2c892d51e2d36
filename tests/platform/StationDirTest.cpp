/*
 * Checks DOS-style file names against a real directory tree on disk: StationDir does the work, and
 * std::filesystem looks at what is really there afterwards. The fixture builds a fresh home with a
 * sibling directory beside it, so a name that climbs out or follows a link has somewhere real to
 * land. Where an error number matters, LastError() is read straight after the call it belongs to,
 * because the next call may change it. The wildcard matcher and line splitter need no disk and run
 * from tables, while the stale-file test builds its own home with file ages it controls.
 */
#include "platform/StationDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace velk {

namespace fs = std::filesystem;

namespace {

// Home and "outside" both sit under root_, so removing root_ clears the whole tree, including
// whatever a test wrote on the wrong side.
class StationDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so the template has to be a writable string.
    std::string tmpl = (fs::temp_directory_path() / "velk-dir-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    // The temporary directory may itself be reached through a link; resolving it here makes home_
    // a real path.
    root_ = fs::canonical(tmpl);
    home_ = root_ / "home";
    fs::create_directories(home_ / "BAKS");
    fs::create_directories(home_ / "SYSTEM");
    fs::create_directories(root_ / "outside");
    // The mixed case is deliberate: lookups spell this name differently and must still find this
    // file.
    Put(home_ / "SYSTEM" / "initTAPR.tnc", "MYCALL\r\n");
    // The file exists so that a refusal to read it comes from where it lies, not from its absence.
    Put(root_ / "outside" / "secret.txt", "secret");
    dir_.SetHome(home_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes past StationDir, so the setup does not lean on the code being tested. The parent
  // directory must exist, since a stream that fails to open reports nothing here; the file is
  // closed on return.
  static void Put(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
  }

  fs::path root_, home_;
  StationDir dir_;
};

TEST_F(StationDirTest, ResolvesDosNames) {
  struct Row {
    const char* name;
    std::string input;
    // An empty path is not the same as nullopt: "\\" resolves to home itself, while "" is refused.
    std::optional<fs::path> expected;  // relative to home; nullopt = refused
  };
  // Names may wander as long as they end inside. "BAKS\\..\\SYSTEM" returns to home and goes down
  // again, but in "BAKS\\..\\..\\outside" the second dot-dot steps above home and the name is
  // refused.
  const Row rows[] = {
      {"root file", "\\CFIGTK.VLK", fs::path("CFIGTK.VLK")},
      {"existing case kept on disk", "system\\INITtapr.TNC", fs::path("SYSTEM/initTAPR.tnc")},
      {"new file keeps spelling", "BAKS\\Freq145.bk", fs::path("BAKS/Freq145.bk")},
      {"missing dir keeps spelling", "New\\Sub\\x.txt", fs::path("New/Sub/x.txt")},
      {"forward slashes", "baks/x.trk", fs::path("BAKS/x.trk")},
      {"drive dropped", "C:\\SYSTEM\\initTAPR.tnc", fs::path("SYSTEM/initTAPR.tnc")},
      {"drive without separator", "c:BAKS\\A", fs::path("BAKS/A")},
      {"doubled separators and dots", "BAKS\\\\.\\A", fs::path("BAKS/A")},
      {"dot-dot inside", "BAKS\\..\\SYSTEM\\initTAPR.tnc", fs::path("SYSTEM/initTAPR.tnc")},
      {"blanks trimmed", "  BAKS\\A  ", fs::path("BAKS/A")},
      {"home itself", "\\", fs::path()},
      {"climbs out", "..\\outside\\secret.txt", std::nullopt},
      {"climbs out later", "BAKS\\..\\..\\outside", std::nullopt},
      {"host absolute path", "/etc/passwd", std::nullopt},
      {"empty", "", std::nullopt},
      {"blank", "   ", std::nullopt},
      {"control character", "BAKS\\A\nB", std::nullopt},
      {"wildcard", "BAKS\\*.TRK", std::nullopt},
  };
  for (const Row& row : rows) {
    const std::optional<fs::path> got = dir_.Resolve(row.input);
    if (!row.expected) {
      EXPECT_FALSE(got) << row.name << ": " << got.value_or("").string();
      continue;
    }
    // Stops the test on a refusal, because the next line dereferences the result.
    ASSERT_TRUE(got) << row.name;
    // Several expected files do not exist, and plain canonical() would throw on them. The weak
    // form also evens out the trailing slash that joining home_ with an empty path leaves.
    EXPECT_EQ(fs::weakly_canonical(*got), fs::weakly_canonical(home_ / *row.expected)) << row.name;
  }
}

// Where a link leads decides the outcome, not the link itself: two of these leave home and are
// refused, the third stays inside and works like a directory.
TEST_F(StationDirTest, SymlinksMustStayInside) {
  fs::create_directory_symlink(root_ / "outside", home_ / "OUT");
  // A plain existence check follows the link and finds nothing, so this could pass for a free
  // name; opening it for append would then create the target outside home.
  fs::create_symlink(root_ / "outside" / "nothing-yet", home_ / "DANGLE");
  fs::create_directory_symlink(home_ / "BAKS", home_ / "BACKUPS");
  EXPECT_FALSE(dir_.Resolve("OUT\\secret.txt"));
  EXPECT_FALSE(dir_.Resolve("out\\NEW.TXT"));
  EXPECT_FALSE(dir_.Resolve("DANGLE"));
  EXPECT_FALSE(dir_.ReadFile("OUT\\secret.txt"));
  EXPECT_FALSE(dir_.AppendFile("DANGLE", "x"));
  EXPECT_FALSE(fs::exists(root_ / "outside" / "nothing-yet"));
  // Written through the link and read back from the real directory, in another case, to show that
  // both names reach one file.
  EXPECT_TRUE(dir_.WriteFile("BACKUPS\\A.TRK", "ok"));
  EXPECT_EQ(dir_.ReadFile("BAKS\\a.trk").value_or(""), "ok");
}

// Three failures are told apart: 53 for a missing file in a directory that exists, 76 for a
// missing directory, 64 for a name that is refused.
TEST_F(StationDirTest, ReadWriteAppendRemoveWithErrorNumbers) {
  EXPECT_FALSE(dir_.ReadFile("BAKS\\NONE.TRK"));
  EXPECT_EQ(dir_.LastError(), 53);
  EXPECT_FALSE(dir_.ReadFile("NODIR\\X.TRK"));
  EXPECT_EQ(dir_.LastError(), 76);
  EXPECT_FALSE(dir_.WriteFile("NODIR\\X.TRK", "x"));
  EXPECT_EQ(dir_.LastError(), 76);
  EXPECT_FALSE(dir_.ReadFile("..\\x"));
  EXPECT_EQ(dir_.LastError(), 64);

  ASSERT_TRUE(dir_.WriteFile("BAKS\\BACKUP.TRK", "c, 1 , 2 \r\n"));
  // A success clears the 64 left by the refused name above.
  EXPECT_EQ(dir_.LastError(), 0);
  // The other spelling must find the existing file instead of starting a second one, and the text
  // is joined on exactly as given, with no line end added.
  ASSERT_TRUE(dir_.AppendFile("baks\\backup.trk", "l,OWN\r\n"));
  EXPECT_EQ(dir_.ReadFile("BAKS\\BACKUP.TRK").value_or(""), "c, 1 , 2 \r\nl,OWN\r\n");
  // One file on disk, with its first spelling, and no temporary left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(home_ / "BAKS"), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists(home_ / "BAKS" / "BACKUP.TRK"));

  // Appending to a missing file creates it.
  ASSERT_TRUE(dir_.AppendFile("LOGNEW.LOG", "a"));
  EXPECT_TRUE(dir_.Exists("lognew.log"));
  EXPECT_TRUE(dir_.Remove("LOGNEW.LOG"));
  EXPECT_FALSE(dir_.Exists("LOGNEW.LOG"));
  EXPECT_FALSE(dir_.Remove("LOGNEW.LOG"));
  EXPECT_EQ(dir_.LastError(), 53);

  EXPECT_TRUE(dir_.MakeDir("HSTS"));
  EXPECT_TRUE(dir_.MakeDir("hsts"));  // already there
  // Just one level is made at a time: A does not exist, so B inside it gives 76.
  EXPECT_FALSE(dir_.MakeDir("A\\B"));
  EXPECT_EQ(dir_.LastError(), 76);
}

TEST_F(StationDirTest, WriteReplacesAndKeepsTheOldFileOnFailure) {
  ASSERT_TRUE(dir_.WriteFile("SYSTEM\\initTAPR.tnc", "NEW\r\n"));
  EXPECT_EQ(dir_.ReadFile("SYSTEM\\INITTAPR.TNC").value_or(""), "NEW\r\n");
  // A directory in the way cannot be written over; nothing else is touched.
  EXPECT_FALSE(dir_.WriteFile("BAKS", "x"));
  EXPECT_TRUE(fs::is_directory(home_ / "BAKS"));
  if (::geteuid() != 0) {  // root writes through any permission
    ::chmod((home_ / "SYSTEM").c_str(), 0555);
    // Without write permission on the directory no entry can be added or replaced in it, though
    // the file's own mode still allows writing. The save must fail before the old contents are
    // harmed.
    EXPECT_FALSE(dir_.WriteFile("SYSTEM\\initTAPR.tnc", "LOST"));
    ::chmod((home_ / "SYSTEM").c_str(), 0755);
    EXPECT_EQ(dir_.ReadFile("SYSTEM\\initTAPR.tnc").value_or(""), "NEW\r\n");
  }
}

// A new file never goes over anything of its name: a file, a directory, a
// link (even one that leads nowhere); the directory part resolves as any
// name does, and no temporary file is left either way.
TEST_F(StationDirTest, ANewFileNeverReplacesAnything) {
  fs::create_directories(home_ / "HSTS" / "TAKEN.DIR");
  Put(home_ / "HSTS" / "TK010101.HST", "another run's");
  fs::create_symlink(root_ / "outside" / "nothing-yet", home_ / "HSTS" / "TK010101.H02");
  fs::create_directory_symlink(root_ / "outside", home_ / "OUT");
  struct Case {
    const char* name;
    const char* dosName;
    bool written;
    int error;
  };
  // "HSTS\\.." resolves to home and leaves no file name to create, hence 64 and not a file-exists
  // error.
  const Case cases[] = {
      {"a free name", "HSTS\\TK010101.H01", true, 0},
      {"the directory in another spelling", "hsts\\TK010101.H03", true, 0},
      {"a file there", "HSTS\\TK010101.HST", false, StationDir::kErrFileExists},
      {"a dangling link there", "HSTS\\TK010101.H02", false, StationDir::kErrFileExists},
      {"a directory there", "HSTS\\TAKEN.DIR", false, StationDir::kErrFileExists},
      {"no such directory", "NODIR\\X.HST", false, 76},
      {"a directory outside", "OUT\\X.HST", false, 64},
      {"no name", "HSTS\\..", false, 64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dir_.WriteNewFile(c.dosName, "new\r\n"), c.written) << c.name;
    EXPECT_EQ(dir_.LastError(), c.error) << c.name;
  }
  EXPECT_EQ(dir_.ReadFile("HSTS\\TK010101.H01").value_or(""), "new\r\n");
  EXPECT_EQ(dir_.ReadFile("HSTS\\TK010101.H03").value_or(""), "new\r\n");
  EXPECT_EQ(dir_.ReadFile("HSTS\\TK010101.HST").value_or(""), "another run's");
  EXPECT_FALSE(fs::exists(root_ / "outside" / "nothing-yet"));
  EXPECT_FALSE(fs::exists(root_ / "outside" / "X.HST"));
  // rfind with start 0 can match just at the front, so it yields 0 exactly when the name begins
  // with the prefix.
  for (const auto& entry : fs::directory_iterator(home_ / "HSTS"))
    EXPECT_NE(entry.path().filename().string().rfind(".velk-tmp-", 0), 0u) << entry.path();
}

TEST_F(StationDirTest, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirMode) {
  struct Row {
    mode_t umask;
    mode_t expected;
  };
  // The mask belongs to the whole process and can be read just by setting it, so the old value is
  // kept for restoring at the end.
  const mode_t before = ::umask(022);
  // The expected mode is 0666 with the mask's bits taken away: 0666 under 027 gives 0640.
  for (const Row& row : {Row{022, 0644}, Row{077, 0600}, Row{002, 0664}, Row{027, 0640}}) {
    ::umask(row.umask);
    // Both files must be new in each round; a file left from the 022 round would keep its 0644 and
    // hide the effect of the next mask.
    fs::remove(home_ / "BAKS" / "NEW.TRK");
    fs::remove(home_ / "BAKS" / "NEW.LOG");
    ASSERT_TRUE(dir_.WriteFile("BAKS\\NEW.TRK", "x"));
    ASSERT_TRUE(dir_.AppendFile("BAKS\\NEW.LOG", "x"));
    for (const char* file : {"BAKS/NEW.TRK", "BAKS/NEW.LOG"}) {
      const auto perms = static_cast<mode_t>(fs::status(home_ / file).permissions());
      EXPECT_EQ(perms, row.expected) << file << " under umask 0" << std::oct << row.umask << ": 0" << perms;
    }
  }
  // A file saved again keeps the mode it has, whatever the mask.
  fs::permissions(home_ / "BAKS" / "NEW.TRK", fs::perms(0600));
  ::umask(0);
  // With mask 0 a new file would get 0666, so 0600 afterwards can come just from the file being
  // replaced.
  ASSERT_TRUE(dir_.WriteFile("BAKS\\NEW.TRK", "y"));
  EXPECT_EQ(static_cast<mode_t>(fs::status(home_ / "BAKS" / "NEW.TRK").permissions()), 0600u);
  ::umask(before);
}

TEST_F(StationDirTest, ListsByDosPattern) {
  for (const char* name : {"BK011200.TRK", "freq145.bk", "BACKUP.TRK", "NOEXT", "A.TRK.OLD"}) {
    Put(home_ / "BAKS" / name, "x");
  }
  fs::create_directory(home_ / "BAKS" / "SUB.TRK");  // directories are not files
  // A half-written save has to stay out of listings, even under "*.*".
  Put(home_ / "BAKS" / ".velk-tmp-abc", "x");
  struct Row {
    const char* name;
    const char* pattern;
    std::vector<std::string> expected;
  };
  const Row rows[] = {
      {"star dot star", "BAKS\\*.*", {"A.TRK.OLD", "BACKUP.TRK", "BK011200.TRK", "NOEXT", "freq145.bk"}},
      {"extension", "BAKS\\*.TRK", {"BACKUP.TRK", "BK011200.TRK"}},
      {"case-insensitive", "baks\\*.trk", {"BACKUP.TRK", "BK011200.TRK"}},
      {"question marks", "BAKS\\BK????00.TRK", {"BK011200.TRK"}},
      {"name dot star", "BAKS\\NOEXT.*", {"NOEXT"}},
      {"no match", "BAKS\\*.HST", {}},
      {"missing dir", "HSTS\\*.*", {}},
      {"root", "\\*.*", {}},
      {"outside", "..\\*.*", {}},
  };
  for (const Row& row : rows) EXPECT_EQ(dir_.List(row.pattern), row.expected) << row.name;
  // A directory with no pattern after the separator lists all its files.
  EXPECT_EQ(dir_.List("SYSTEM\\"), std::vector<std::string>{"initTAPR.tnc"});
}

}  // namespace

TEST(DosMatch, Wildcards) {
  struct Row {
    const char* pattern;
    const char* name;
    bool expected;
  };
  // The pattern must cover the whole name, and each "?" needs one character: six marks fit
  // "011200" but not "0112". The long run of stars would send a simple backtracking matcher into
  // exponential work, so that row also guards the running time.
  const Row rows[] = {
      {"*.*", "ANY", true},      {"*.TRK", "a.trk", true},     {"*.TRK", "a.trkx", false},
      {"BL??????.LOG", "BL011200.LOG", true}, {"BL??????.LOG", "BL0112.LOG", false},
      {"*A*B*", "xxAyyBzz", true}, {"*A*B*", "xxByyAzz", false}, {"", "", true},
      {"?", "", false},          {"*", "", true},              {"A*", "a", true},
      {"**********************************b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DosMatch(row.pattern, row.name), row.expected) << row.pattern << " vs " << row.name;
  }
}

TEST(SplitLines, AllLineEnds) {
  struct Row {
    const char* name;
    std::string input;
    std::vector<std::string> expected;
  };
  // A line end closes a line and opens no empty one after it. CR LF counts as one end, but LF CR
  // counts as two, which is why the mixed row has a blank line in the middle.
  const Row rows[] = {
      {"empty", "", {}},
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lf", "a\nb", {"a", "b"}},
      {"cr", "a\rb\r", {"a", "b"}},
      {"blank lines kept", "a\r\n\r\nb", {"a", "", "b"}},
      {"mixed", "a\n\rb", {"a", "", "b"}},
      {"dos end mark", "a\r\n\x1a", {"a"}},
      {"no end", "only", {"only"}},
  };
  for (const Row& row : rows) EXPECT_EQ(SplitLines(row.input), row.expected) << row.name;
}

}  // namespace velk

namespace velk {
namespace {

// A save killed half-way leaves ".velk-tmp-*" beside its file; the next start
// removes ours once they are old enough not to be another save in progress,
// and nothing else.
TEST(StationDirTempFiles, StaleTemporaryFilesAreRemoved) {
  namespace fs = std::filesystem;
  // The process id keeps parallel runs apart; the removal that follows clears leftovers of an
  // earlier process with the same id.
  const fs::path home = fs::temp_directory_path() / ("velk-stale-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "BAKS");
  const fs::path outside = fs::temp_directory_path() / ("velk-stale-out-" + std::to_string(::getpid()));
  fs::create_directories(outside);
  struct Row {
    fs::path path;
    double ageSeconds;
    bool removed;
  };
  const Row rows[] = {
      {home / "BAKS" / ".velk-tmp-a1B2c3", 3600, true},
      {home / ".velk-tmp-Zz9911", 120, true},
      {home / "BAKS" / ".velk-tmp-now000", 0, false},   // a save going on now
      {home / "BAKS" / "BK221430.TRK", 3600, false},    // a station file
      {home / "velk-tmp-x", 3600, false},               // not our name
      {outside / ".velk-tmp-other1", 3600, false},      // outside the home
  };
  for (const Row& r : rows) {
    // The unnamed stream closes at the end of this statement. Were it still open, its later flush
    // would renew the time set next.
    std::ofstream(r.path) << "x";
    fs::last_write_time(r.path, fs::file_time_type::clock::now() -
                                    std::chrono::duration_cast<fs::file_time_type::duration>(
                                        std::chrono::duration<double>(r.ageSeconds)));
  }
  // The file behind this link is old and carries the temporary prefix, so it survives just if the
  // sweep does not follow links out of home.
  fs::create_directory_symlink(outside, home / "LINK");
  StationDir dir(home);
  EXPECT_EQ(dir.RemoveStaleTempFiles(), 2);
  for (const Row& r : rows) EXPECT_EQ(fs::exists(r.path), !r.removed) << r.path;
  fs::remove_all(home);
  fs::remove_all(outside);
}

}  // namespace
}  // namespace velk
