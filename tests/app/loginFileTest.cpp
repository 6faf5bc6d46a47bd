// The login file: three words in, three lines out, owner-only and never half-written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/loginFile.h"
#include "tests/support/traceCapture.h"

namespace {
// Each test gets its own empty folder under the system temp directory, named by process id and
// test name, so that runs do not share files. Anything an earlier run left behind is removed
// before the folder is created again.
class loginFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("wembo-login-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    path = (folder / "bitlbee.cfg").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Binary mode writes the test bytes unchanged, embedded NULs included. The temporary stream is
  // flushed and closed at the end of the statement.
  void put(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // Reads the whole file back byte for byte, so the exact line endings written can be compared.
  std::string contents() {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path folder;
  std::string path;
};
}  // namespace

TEST_F(loginFileTest, a_missing_file_gives_nothing) { EXPECT_FALSE(loginFile::read(path).has_value()); }

// Each row overwrites the same file. Missing words read as empty rather than failing, so even an
// empty file yields a value.
TEST_F(loginFileTest, words_are_read_whatever_white_space_separates_them) {
  struct row {
    const char* what;
    const char* text;
    loginDetails expected;
  };
  const row rows[] = {
      {"three lines", "gw.example\nbob\nsecret\n", {"gw.example", "bob", "secret"}},
      {"one line with blanks and tabs", "  gw.example \t bob secret", {"gw.example", "bob", "secret"}},
      {"extra words ignored", "gw bob pw more words", {"gw", "bob", "pw"}},
      {"missing password reads empty", "gw bob", {"gw", "bob", ""}},
      {"empty file reads three empty words", "", {"", "", ""}},
      {"a blank splits a password", "gw bob my pass", {"gw", "bob", "my"}},
  };
  for (const row& r : rows) {
    put(r.text);
    const auto got = loginFile::read(path);
    ASSERT_TRUE(got.has_value()) << r.what;
    EXPECT_EQ(got->server, r.expected.server) << r.what;
    EXPECT_EQ(got->nick, r.expected.nick) << r.what;
    EXPECT_EQ(got->password, r.expected.password) << r.what;
  }
}

// A word of exactly longestWord bytes is accepted, and one more byte refuses the whole file. The
// trace message states the bound as 4096 bytes.
TEST_F(loginFileTest, a_word_over_the_bound_refuses_the_file_instead_of_spilling_into_the_next_field) {
  const std::string longest(loginFile::longestWord, 'h');
  put(longest + " bob secret");
  const auto atTheBound = loginFile::read(path);
  ASSERT_TRUE(atTheBound.has_value());
  EXPECT_EQ(atTheBound->server, longest);
  EXPECT_EQ(atTheBound->nick, "bob");
  // One byte more: cut at the bound, the last "h" would have become the nick.
  put(longest + "h bob secret");
  traceCapture trace;
  EXPECT_FALSE(loginFile::read(path).has_value());
  EXPECT_EQ(trace.lines(), std::vector<std::string>{"Ignoring " + path + ": a word in it is longer than 4096 bytes"});
}

// A FIFO would hold an ordinary open until a writer appears, /dev/zero never ends, and the folder
// is a directory. Each must be refused with the same trace line, and the test would hang if
// reading blocked.
TEST_F(loginFileTest, a_fifo_or_a_device_is_refused_without_blocking) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  for (const std::string& notAFile : {path, std::string("/dev/zero"), folder.string()}) {
    traceCapture trace;
    EXPECT_FALSE(loginFile::read(notAFile).has_value()) << notAFile;
    EXPECT_EQ(trace.lines(), std::vector<std::string>{"Ignoring " + notAFile + ": it is not a regular file"});
  }
}

TEST_F(loginFileTest, a_written_file_holds_three_lines_and_only_its_owner_may_read_it) {
  put("old.example\nold\nold-password\n");
  ::chmod(path.c_str(), 0644);
  ASSERT_TRUE(loginFile::write({"gw.example", "bob", "pass word"}, path));
  EXPECT_EQ(contents(), "gw.example\nbob\npass word\n");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The write goes through a temporary file beside the target, which must not remain after
  // success.
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST_F(loginFileTest, a_failed_write_leaves_the_old_file_whole) {
  put("old.example\nold\nold-password\n");
  // A folder in the way of the temporary file makes the write fail before anything is renamed.
  std::filesystem::create_directories(path + ".new/blocker");
  EXPECT_FALSE(loginFile::write({"gw.example", "bob", "secret"}, path));
  EXPECT_EQ(contents(), "old.example\nold\nold-password\n");
}

// 100000 bytes is far past the 4096-byte bound.
TEST_F(loginFileTest, an_absurdly_long_word_refuses_the_file_rather_than_being_held_whole) {
  put(std::string(100000, 'x') + " bob pw");
  EXPECT_FALSE(loginFile::read(path).has_value());
}

// The gateway would get another password than the one written (cut at a NUL, or with an escape in
// it): the file is refused with a line that says which word and byte, and the caller learns the
// server and nick so the user can type the password again.
TEST_F(loginFileTest, a_control_byte_in_a_word_refuses_the_file_and_names_the_word) {
  using namespace std::string_literals;
  // An empty line means the read is expected to succeed. An empty refused nick means the
  // out-parameter must be left as seeded, as in the rows where the bad byte is in the server or
  // nick.
  struct row {
    std::string text;
    std::string line;           // the trace line, "" when the file is read
    loginDetails refused;       // what the caller learns when it is the password
  };
  const row rows[] = {
      {"gw bob pa\0ss"s, "its password holds the control byte 0x00, which is not sent", {"gw", "bob", ""}},
      {"gw bob \x01secret"s, "its password holds the control byte 0x01, which is not sent", {"gw", "bob", ""}},
      {"gw bob se\x1b[2Jcret"s, "its password holds the control byte 0x1b, which is not sent", {"gw", "bob", ""}},
      {"gw bob secret\x7f"s, "its password holds the control byte 0x7f, which is not sent", {"gw", "bob", ""}},
      {"gw b\0b secret"s, "its nick holds the control byte 0x00, which is not sent", {}},
      {"g\x02w bob secret"s, "its server holds the control byte 0x02, which is not sent", {}},
      {"gw bob s\xc3\xa9same"s, "", {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.line);
    put(r.text);
    traceCapture trace;
    // The out-parameter is seeded with a marker, so rows that expect nothing reported can prove
    // read did not write into it.
    loginDetails refused{"untouched", "", ""};
    const auto got = loginFile::read(path, &refused);
    if (r.line.empty()) {
      ASSERT_TRUE(got.has_value());
      // Bytes at or above 0x80, like the two in this password, are not control bytes and pass
      // through unchanged.
      EXPECT_EQ(got->password, "s\xc3\xa9same");
      EXPECT_TRUE(trace.lines().empty());
      continue;
    }
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(trace.lines(), std::vector<std::string>{"Ignoring " + path + ": " + r.line});
    // When the bad byte is in the password, the caller receives the server and nick with an empty
    // password.
    const loginDetails expected = r.refused.nick.empty() ? loginDetails{"untouched", "", ""} : r.refused;
    EXPECT_EQ(refused.server, expected.server);
    EXPECT_EQ(refused.nick, expected.nick);
    EXPECT_EQ(refused.password, expected.password);
  }
}
