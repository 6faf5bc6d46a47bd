// The run command's plug-in folder for the demo: made afresh from a build tree at every run, with
// the keyboard the user chose in an earlier run kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/hostProcess.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file through its stream buffer, so the comparisons below see the exact bytes,
// trailing newline included.
std::string fileText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A build tree with a built plug-in folder, and the demo's run folder beside it.
struct demoFolders {
  // The process id in the name keeps test processes that run at the same time from sharing one top
  // folder.
  fs::path top = fs::temp_directory_path() / ("wembo-demo-folder-" + std::to_string(getpid()));
  fs::path tree = top / "tree";
  fs::path runFolder = top / "live";
  fs::path plugin = runFolder / "APP_wembo";

  // Clears whatever an earlier run with the same name left, then builds the tree's plug-in folder
  // with a module file holding "module", which the tests read back through the link to show that
  // the link points into the tree. The run folder's plug-in folder is made too, so a test can
  // plant files in it before the script runs.
  demoFolders() {
    fs::remove_all(top);
    fs::create_directories(tree / "run" / "APP_wembo");
    std::ofstream(tree / "run" / "APP_wembo" / "APP_wembo.so") << "module";
    fs::create_directories(plugin);
  }
  // The error_code overload keeps the removal from throwing out of a destructor.
  ~demoFolders() {
    std::error_code ignored;
    fs::remove_all(top, ignored);
  }
  // The script takes the tree, then the run folder; it runs in the top folder with no extra
  // environment and a 10 s limit.
  processResult make() const {
    return runProcess("/bin/bash", {std::string(WEMBO_SOURCE_DIR) + "/scripts/demoPluginFolder.sh", tree.string(),
                      runFolder.string()}, top.string(), {}, 10000);
  }
};

}  // namespace

TEST(demoPluginFolder, is_made_afresh_and_keeps_the_keyboard_the_user_chose) {
  demoFolders folders;
  // wembo.cfg holds the user's keyboard choice and must survive; bitlbee.cfg stands for any other
  // leftover of an earlier run, which must go.
  std::ofstream(folders.plugin / "wembo.cfg") << "chord\n";
  std::ofstream(folders.plugin / "bitlbee.cfg") << "an earlier run's login file\n";
  const processResult result = folders.make();
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(fileText(folders.plugin / "wembo.cfg"), "chord\n");
  EXPECT_FALSE(fs::exists(folders.plugin / "bitlbee.cfg")) << "nothing else of the earlier run is left";
  EXPECT_TRUE(fs::is_symlink(folders.plugin / "APP_wembo.so"));
  EXPECT_EQ(fileText(folders.plugin / "APP_wembo.so"), "module");
}

TEST(demoPluginFolder, without_a_choice_or_with_a_link_in_its_place_holds_no_choice_file) {
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link" : "no choice");
    demoFolders folders;
    // In the link row, wembo.cfg is a symbolic link into the tree rather than a regular file, and
    // the script must not carry it over.
    if (link) fs::create_symlink(folders.tree / "run" / "APP_wembo" / "APP_wembo.so", folders.plugin / "wembo.cfg");
    const processResult result = folders.make();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(fs::exists(folders.plugin / "wembo.cfg"));
    EXPECT_TRUE(fs::is_symlink(folders.plugin / "APP_wembo.so"));
  }
}
