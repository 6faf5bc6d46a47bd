// The real host running the real built module as a process: the start/stop sequence, its log, its refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/hostProcess.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

namespace {

// Upper bound for each host run, so a hung host fails its test instead of stalling the suite.
constexpr int runTimeoutMs = 30000;

// Every run uses the loopback run folder and SDL's dummy video and audio drivers, so it needs no
// display or sound device.
processResult runHost(const std::vector<std::string>& arguments) {
  return runProcess(WEMBO_HOST_PATH, arguments, loopbackRunFolder(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
                    runTimeoutMs);
}

// The log lines of the plug-in frame and the host's application notes, in order.
std::vector<std::string> sequenceOf(const processResult& result) {
  // rfind from position 0 is a prefix test. Other host output is dropped, so ElementsAre checks
  // only the order and text of these lines.
  std::vector<std::string> sequence;
  for (const std::string& line : linesOf(result.err)) {
    if (line.rfind("../../Plugins/Common:", 0) == 0 || line.rfind("main:", 0) == 0 ||
        line.rfind("wembo-host: application", 0) == 0) {
      sequence.push_back(line);
    }
  }
  return sequence;
}

// The memory lines are regular expressions because the byte, KB and MB figures change from run to
// run; the dots, brackets and parentheses are escaped for the regex, with the backslashes doubled
// for C++. The compiled and unblocked lines are compared as plain text.
const char* const memoryLine =
    "\\.\\./\\.\\./Plugins/Common:21 \\[50\\] main\\('\"APP_wembo\"'\\): Available memory: [0-9]+bytes \\([0-9]+KB or "
    "[0-9]+MB\\)";
const char* const compiledLine =
    "../../Plugins/Common:22 [50] main: Plugin '\"APP_wembo\"' Compiled against version Sondrake Version 0.38.11";
const char* const startAppLine =
    "main:366 \\[50\\] ModuleStartApp\\(\\): Available memory: [0-9]+bytes \\([0-9]+KB or [0-9]+MB\\)";
const char* const unblockedLine = "../../Plugins/Common:34 [50] main('\"APP_wembo\"'): Unblocked; exiting.";

}  // namespace

TEST(host, runs_the_built_module_from_start_to_stop_and_exits_0) {
  const processResult result = runHost({"--quit-after", "1"});
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The full start-to-stop order, from the plug-in frame's memory and version lines through the
  // host's started and finished notes to the module's exit line; --quit-after 1 ends the run after
  // one second.
  EXPECT_THAT(sequenceOf(result),
              ElementsAre(MatchesRegex(memoryLine), compiledLine, MatchesRegex(startAppLine),
                          "wembo-host: application started (2)", "wembo-host: application finished (2)", unblockedLine))
      << result.err;
  // The host prints a "the module changed" note when the module alters the process's output
  // buffering or signal handlers.
  EXPECT_THAT(result.err, Not(HasSubstr("the module changed"))) << "the module left the process as it found it";
}

TEST(host, a_module_that_changes_the_process_s_output_buffering_or_signal_handlers_is_told) {
  // The meddling folder's module changes standard output's buffer and a signal's handler. Only the
  // notes are checked here, not the exit code.
  const processResult result = runHost({"--plugin-folder", WEMBO_MEDDLING_FOLDER, "--quit-after", "1"});
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_THAT(result.err, HasSubstr("wembo-host: the module changed the buffer of standard output"));
  EXPECT_THAT(result.err, HasSubstr("wembo-host: the module changed the handler of signal 8"));
}

TEST(host, a_display_that_cannot_be_opened_is_said_and_ends_the_run_before_the_module_starts) {
  // DISPLAY names a display that cannot be opened, and the x11 driver is forced so SDL must reach
  // it.
  const processResult result =
      runProcess(WEMBO_HOST_PATH, {"--quit-after", "1"}, loopbackRunFolder(),
                 {"DISPLAY=:31999", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}, runTimeoutMs);
  ASSERT_FALSE(result.timedOut) << result.err;
  // Exit code 2, with no "application started" line, shows that the run ended before the module
  // was started.
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.err, HasSubstr("wembo-host: cannot open the display named in DISPLAY"));
  EXPECT_THAT(result.err, Not(HasSubstr("application started")));
}

TEST(host, a_host_version_with_a_trailing_blank_makes_the_module_warn_and_run_on) {
  // The trailing blank makes the host's version differ from the one the module was compiled
  // against. A level-100 WARNING then appears between the compiled line and the start line, and
  // the run still ends with 0.
  const processResult result = runHost({"--host-version", "0.38.11 ", "--quit-after", "1"});
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(sequenceOf(result),
              ElementsAre(MatchesRegex(memoryLine), compiledLine,
                          "../../Plugins/Common:27 [100] **WARNING**: Plugin '\"APP_wembo\"' compiled against Sondrake "
                          "Version '0.38.11', but this is Sondrake Version '0.38.11 '",
                          MatchesRegex(startAppLine), "wembo-host: application started (2)",
                          "wembo-host: application finished (2)", unblockedLine))
      << result.err;
}

TEST(host, a_missing_plugin_folder_or_module_is_a_clear_error_and_a_nonzero_exit) {
  const processResult noFolder = runHost({"--plugin-folder", "/nonexistent/APP_wembo"});
  EXPECT_EQ(noFolder.exitCode, 2);
  EXPECT_THAT(noFolder.err, HasSubstr("wembo-host: no plug-in folder at /nonexistent/APP_wembo"));

  // The assets folder exists but has no APP_wembo.so. The message names the module as
  // ./assets/APP_wembo.so rather than by the full path given.
  const processResult noModule = runHost({"--plugin-folder", std::string(WEMBO_SOURCE_DIR) + "/assets"});
  EXPECT_EQ(noModule.exitCode, 2);
  EXPECT_THAT(noModule.err, HasSubstr("wembo-host: no plug-in module at ./assets/APP_wembo.so"));
}

TEST(host, refuses_a_module_whose_imports_it_cannot_bind) {
  const processResult result = runHost({"--plugin-folder", WEMBO_UNKNOWN_IMPORT_FOLDER});
  // Exit code 3 sets a refused import apart from the exit code 2 given for bad folders and
  // options.
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_THAT(result.err, HasSubstr("wembo-host: refusing the module: cannot bind the module's import 0x12345678 of "
                                    "library 'SondrakeExports': this host has no such function"));
  EXPECT_THAT(result.err, Not(HasSubstr("application started")));
}

TEST(host, help_lists_the_options_and_the_keyboard_map_and_bad_options_are_refused) {
  // Help goes to standard output and exits 0. An unknown option and a --quit-after that is not a
  // number both exit 2.
  const processResult help = runHost({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--plugin-folder", "--host-version", "--controller-script", "--screenshot-folder",
                             "--print-buttons", "--quit-after"}) {
    EXPECT_THAT(help.out, HasSubstr(option));
  }
  EXPECT_THAT(help.out, HasSubstr("Desktop keyboard:"));

  const processResult bad = runHost({"--frobnicate"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_THAT(bad.err, HasSubstr("unknown option '--frobnicate'"));
  EXPECT_EQ(runHost({"--quit-after", "soon"}).exitCode, 2);
}

// The application works in its plug-in folder; screenshots still land where the host was started.
TEST(host, script_screenshots_go_to_the_folder_the_host_was_started_in_or_a_folder_named_from_there) {
  const std::filesystem::path run = loopbackRunFolder();
  const std::filesystem::path script = run / "shot.script";
  std::ofstream(script) << "3\nshot look.png\nquit\n";
  std::filesystem::create_directories(run / "shots");
  struct row {
    std::vector<std::string> options;
    std::filesystem::path expected;
  };
  // The first row uses no option, so the shot lands in the run folder. The second gives a relative
  // folder, which is resolved against the run folder and not against the plug-in folder the
  // application works in.
  const row rows[] = {
      {{}, run / "look.png"},
      {{"--screenshot-folder", "shots"}, run / "shots" / "look.png"},
  };
  for (const row& r : rows) {
    std::vector<std::string> arguments = {"--controller-script", script.string()};
    arguments.insert(arguments.end(), r.options.begin(), r.options.end());
    const processResult result = runHost(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("screenshot: " + r.expected.string() + "\n"));
    EXPECT_TRUE(std::filesystem::exists(r.expected)) << r.expected;
    EXPECT_FALSE(std::filesystem::exists(run / "APP_wembo" / "look.png")) << "not in the plug-in folder";
    // Removes the shot so the shared run folder is left as it was found.
    std::filesystem::remove(r.expected);
  }
}

// A link planted where a shot goes is refused with a line that says so; what it points to stays
// as it was, and the run goes on.
TEST(host, a_script_shot_refuses_a_planted_symbolic_link_and_leaves_its_target_alone) {
  const std::filesystem::path run = loopbackRunFolder();
  const std::filesystem::path script = run / "planted.script";
  std::ofstream(script) << "3\nshot planted.png\n2\nshot plain.png\nquit\n";
  const std::filesystem::path shots = run / "planted-shots";
  // Clears any leftovers first; otherwise create_symlink would throw on a link left behind by a
  // failed earlier run.
  std::filesystem::remove_all(shots);
  std::filesystem::create_directories(shots);
  std::ofstream(run / "victim.txt") << "not to be written";
  // The link sits at the name the first shot will use and points at a file outside the shots
  // folder.
  std::filesystem::create_symlink(run / "victim.txt", shots / "planted.png");
  const processResult result =
      runHost({"--controller-script", script.string(), "--screenshot-folder", shots.string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(result.err, HasSubstr("screenshot failed: " + (shots / "planted.png").string() +
                                    ": a symbolic link is in the way\n"));
  // The second shot is still written, which shows that the refusal did not end the run.
  EXPECT_THAT(result.err, HasSubstr("screenshot: " + (shots / "plain.png").string() + "\n"));
  std::ifstream victim(run / "victim.txt");
  // The target keeps its text and the planted link stays a link, so nothing was written through
  // it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), std::istreambuf_iterator<char>()), "not to be written");
  EXPECT_TRUE(std::filesystem::is_symlink(shots / "planted.png"));
  std::filesystem::remove_all(shots);
  std::filesystem::remove(run / "victim.txt");
}

// The run command's trace file: readable by the user alone whether it is new or was there before,
// and a link in its place is replaced, not written through.
TEST(host, the_run_commands_trace_file_is_made_readable_by_its_owner_alone_and_never_through_a_link) {
  const std::filesystem::path folder = std::filesystem::path(loopbackRunFolder()) / "private";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "old.txt") << "an earlier trace";
  // Both files start at 0644, so the tightening to 0600 checked below can be seen.
  std::filesystem::permissions(folder / "old.txt", std::filesystem::perms(0644));
  std::ofstream(folder / "victim.txt") << "not to be written";
  std::filesystem::permissions(folder / "victim.txt", std::filesystem::perms(0644));
  std::filesystem::create_symlink(folder / "victim.txt", folder / "linked.txt");
  // privateFile.sh gets three paths: one that does not exist yet, an existing file, and a symbolic
  // link to victim.txt.
  const processResult result =
      runProcess("/bin/bash",
                 {std::string(WEMBO_SOURCE_DIR) + "/scripts/privateFile.sh", (folder / "new.txt").string(),
                  (folder / "old.txt").string(), (folder / "linked.txt").string()},
                 folder.string(), {}, runTimeoutMs);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  for (const char* name : {"new.txt", "old.txt", "linked.txt"}) {
    // symlink_status does not follow links, so a link left at linked.txt would report its own type
    // and fail the regular-file check.
    const std::filesystem::file_status status = std::filesystem::symlink_status(folder / name);
    EXPECT_EQ(status.type(), std::filesystem::file_type::regular) << name;
    EXPECT_EQ(status.permissions(), std::filesystem::perms(0600)) << name;
    // Each file ends up empty, including the one that held an earlier trace.
    EXPECT_EQ(std::filesystem::file_size(folder / name), 0u) << name;
  }
  EXPECT_EQ(std::filesystem::status(folder / "victim.txt").permissions(), std::filesystem::perms(0644));
  // 17 is the length of "not to be written"; an unchanged size and mode show that the target was
  // not touched.
  EXPECT_EQ(std::filesystem::file_size(folder / "victim.txt"), 17u);
  std::filesystem::remove_all(folder);
}
