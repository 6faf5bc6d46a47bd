// The file and folder calls a port provides: the read-only file read at offsets (the font) and the
// working folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/readOnlyFile.h"
#include "platform/workingFolder.h"

namespace {

// A fresh folder under /tmp, removed with what the test left in it.
class scratchFolder : public testing::Test {
 protected:
  // mkdtemp replaces the six X's of the array in place and creates the folder, so folder holds a
  // name no other run uses; an ASSERT failure here stops the test before its body runs.
  void SetUp() override {
    char name[] = "/tmp/wembo-files-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder = name;
  }
  // Removes the folder and anything a test wrote in it through the shell; the single quotes keep
  // the whole path one shell word.
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  // Writes bytes under the scratch folder and returns the full path even when the file could not
  // be created, so the caller then meets a missing file rather than a crash; EXPECT is used since
  // ASSERT cannot be used in a function that returns a value.
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
  }
  std::string folder;
};

using readOnlyFileTest = scratchFolder;
using workingFolderTest = scratchFolder;

std::string readBytes(const platform::readOnlyFile& file, size_t offset, size_t count) {
  // One byte longer than asked and filled with '#', so the byte at index count is a sentinel: with
  // count 0 the buffer is a single byte that readAt must leave alone.
  std::vector<unsigned char> buffer(count + 1, '#');
  const size_t n = file.readAt(offset, buffer.data(), count);
  EXPECT_EQ(buffer[count], '#') << "nothing written past the count";
  // Only the n bytes readAt reports are kept, so a short read gives a short string.
  return std::string(buffer.begin(), buffer.begin() + static_cast<long>(n));
}

TEST_F(readOnlyFileTest, readsAtAnyOffsetAndStopsShortOnlyAtTheEnd) {
  std::string bytes;
  // Byte i is 'a' + i % 26, so a read from the wrong offset shows different letters.
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>('a' + i % 26);
  const platform::readOnlyFile file(write("font.ttf", bytes));
  ASSERT_TRUE(file.isOpen());
  EXPECT_EQ(file.size(), bytes.size());
  struct row {
    const char* what;
    size_t offset;
    size_t count;
  };
  const row rows[] = {
      {"the first bytes", 0, 4},
      {"a run in the middle", 5000, 7},
      {"more than one block", 100, 9000},
      {"up to the last byte", 9990, 10},
      {"past the end: what is there", 9995, 20},
      {"beyond the end: nothing", 20000, 4},
      {"no bytes asked for", 10, 0},
  };
  for (const row& r : rows) {
    // substr clips at the end, so offset 9995 with count 20 expects the last 5 bytes; offset 20000
    // is past the size, where substr would throw, so that row expects nothing.
    const std::string expected = r.offset < bytes.size() ? bytes.substr(r.offset, r.count) : "";
    EXPECT_EQ(readBytes(file, r.offset, r.count), expected) << r.what;
  }
}

TEST_F(readOnlyFileTest, aFileCutShortWhileOpenGivesWhatIsLeft) {
  const std::string path = write("font.ttf", std::string(8192, 'x'));
  const platform::readOnlyFile file(path);
  ASSERT_TRUE(file.isOpen());
  // The file shrinks from 8192 to 100 bytes after it was opened.
  ASSERT_EQ(::truncate(path.c_str(), 100), 0);
  EXPECT_EQ(file.size(), 8192u) << "the size when it was opened";
  // Only bytes 50 to 99 remain, so of the 4000 asked for just 50 come back.
  EXPECT_EQ(readBytes(file, 50, 4000), std::string(50, 'x'));
  EXPECT_EQ(readBytes(file, 4000, 10), "");
}

TEST_F(readOnlyFileTest, opensNothingButARegularFileAndNeverWaitsOnAFifo) {
  const std::string fifo = folder + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A missing path, a folder and a fifo; opening the fifo for reading with no writer could block,
  // which would show as a hang here.
  const std::string paths[] = {folder + "/missing", folder, fifo};
  for (const std::string& path : paths) {
    const platform::readOnlyFile file(path);
    EXPECT_FALSE(file.isOpen()) << path;
    EXPECT_EQ(file.size(), 0u) << path;
    unsigned char byte = 0;
    EXPECT_EQ(file.readAt(0, &byte, 1), 0u) << path;
  }
}

TEST_F(workingFolderTest, entersAFolderAndRelativePathsAreTakenFromIt) {
  // Kept so the test can go back where it started, since the working folder belongs to the whole
  // process and later tests depend on it.
  const std::optional<std::string> before = platform::workingFolder();
  ASSERT_TRUE(before.has_value());
  write("inside.txt", "here");
  ASSERT_TRUE(platform::enterFolder(folder));
  EXPECT_EQ(platform::workingFolder(), folder);
  // A relative name, found only if it is resolved against the folder just entered.
  const platform::readOnlyFile relative("inside.txt");
  EXPECT_TRUE(relative.isOpen());
  EXPECT_FALSE(platform::enterFolder(folder + "/missing"));
  EXPECT_EQ(platform::workingFolder(), folder) << "a folder that cannot be entered keeps the old one";
  ASSERT_TRUE(platform::enterFolder(*before));
}

}  // namespace
