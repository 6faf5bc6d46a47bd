// The trace sink, the trace's buffering on standard output, and the test clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/trace.h"
#include "tests/support/traceCapture.h"

TEST(trace, a_captured_trace_holds_each_line_once_and_formats_printf_style) {
  traceCapture capture;
  platform::traceLine("<GUI>");
  platform::traceFormat("pressed: %i %i", 3, 4);
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0], "<GUI>");
  EXPECT_EQ(capture.lines()[1], "pressed: 3 4");
}

TEST(clock, a_fixed_clock_returns_its_value_until_advanced) {
  platform::setFixedClock(1000);
  EXPECT_EQ(platform::nowMs(), 1000u);
  platform::advanceFixedClock(20001);
  EXPECT_EQ(platform::nowMs(), 21001u);
  platform::useRealClock();
}

namespace {

// Standard output sent into a pipe for the life of the object; the read end is non-blocking.
class capturedStdout {
 public:
  capturedStdout() {
    std::fflush(stdout);
    if (pipe(ends) != 0) return;
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    fcntl(ends[1], F_SETPIPE_SZ, 1024 * 1024);  // room for more than the trace's buffer, unread
    saved = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
  }
  ~capturedStdout() {
    std::fflush(stdout);
    if (saved >= 0) {
      dup2(saved, STDOUT_FILENO);
      close(saved);
    }
    close(ends[0]);
    close(ends[1]);
  }
  // What has reached the pipe so far.
  std::string written() {
    std::string out;
    char chunk[4096];
    ssize_t n = 0;
    while ((n = read(ends[0], chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<size_t>(n));
    return out;
  }
  int ends[2] = {-1, -1};
  int saved = -1;
};

}  // namespace

TEST(trace, lines_to_standard_output_go_out_together_and_whole_when_flushed) {
  const bool terminal = isatty(STDOUT_FILENO) != 0;
  capturedStdout out;
  ASSERT_GE(out.saved, 0);
  std::string expected;
  for (int i = 0; i < 50; ++i) {
    platform::traceFormat("line %d of a flood", i);
    expected += "line " + std::to_string(i) + " of a flood\n";
  }
  // Standard output that was a terminal keeps its line buffering: only a pipe shows the batching.
  if (!terminal) {
    EXPECT_EQ(out.written(), "") << "every line was written by itself";
  }
  platform::flushTrace();
  EXPECT_EQ(out.written(), expected);
}

TEST(trace, a_busy_frames_lines_wait_for_the_interval_since_the_last_write_then_go_out) {
  if (isatty(STDOUT_FILENO) != 0) GTEST_SKIP() << "a terminal writes every line at once";
  capturedStdout out;
  ASSERT_GE(out.saved, 0);
  platform::traceLine("written out");
  platform::flushTrace();
  ASSERT_EQ(out.written(), "written out\n");
  platform::traceLine("a busy frame's line");
  platform::flushTraceWhenDue();
  EXPECT_EQ(out.written(), "") << "written again before the interval was up";
  std::this_thread::sleep_for(platform::busyFlushInterval);
  platform::flushTraceWhenDue();
  EXPECT_EQ(out.written(), "a busy frame's line\n");
  platform::flushTraceWhenDue();
  EXPECT_EQ(out.written(), "") << "nothing left to write";
  // More than the buffer holds goes out by itself, whole lines in order.
  std::string many;
  for (int i = 0; many.size() < 100 * 1024; ++i) {
    const std::string line = "line " + std::to_string(i) + std::string(100, '.');
    platform::traceLine(line);
    many += line + "\n";
  }
  std::string seen = out.written();
  EXPECT_GT(seen.size(), 0u) << "a full buffer waited for a flush";
  platform::flushTrace();
  seen += out.written();
  EXPECT_EQ(seen, many);
}

TEST(trace, a_line_of_parts_reads_as_the_parts_joined_on_either_sink) {
  struct partsCase {
    std::initializer_list<std::string_view> parts;
    std::string line;
  };
  // An array variable: each case's parts live as long as it does.
  const partsCase cases[] = {
      {{"privateMsgCallbackFIRST(", "c012", ", ", "h\xc3\xa9llo there", ")"}, "privateMsgCallbackFIRST(c012, h\xc3\xa9llo there)"},
      {{"one part"}, "one part"},
      {{"", "empty", "", " ends", ""}, "empty ends"},
      {{}, ""},
  };
  for (const partsCase& c : cases) {
    SCOPED_TRACE(c.line);
    {
      traceCapture capture;
      platform::traceParts(c.parts);
      ASSERT_EQ(capture.lines().size(), 1u);
      EXPECT_EQ(capture.lines()[0], c.line);
    }
    capturedStdout out;
    ASSERT_GE(out.saved, 0);
    platform::traceParts(c.parts);
    platform::traceLine("next");
    platform::flushTrace();
    EXPECT_EQ(out.written(), c.line + "\nnext\n");
  }
}

// Text from the wire (a nick, a message) reaches the trace inside a line of the program's own: a
// line feed in it must not start a line that reads as the program's, nor an escape drive the
// terminal that shows the trace.
TEST(trace, control_bytes_and_terminal_escapes_from_the_wire_are_written_as_hex_and_never_start_a_line) {
  struct escapeCase {
    std::string_view text;
    std::string written;
  };
  using namespace std::string_view_literals;
  const escapeCase cases[] = {
      {"hi\nMessage from root: forged"sv, "hi\\x0aMessage from root: forged"},
      {"a\r\nb"sv, "a\\x0d\\x0ab"},
      {"\x1b[2J\x1b]0;title\x07"sv, "\\x1b[2J\\x1b]0;title\\x07"},
      {"nul\0byte"sv, "nul\\x00byte"},
      {"del\x7f"sv, "del\\x7f"},
      {"c1 csi \xc2\x9b" "31m"sv, "c1 csi \\xc2\\x9b" "31m"},
      {"a tab\tstays"sv, "a tab\tstays"},
      {"h\xc3\xa9llo \xc2\xa0nbsp \xe4\xb8\xad"sv, "h\xc3\xa9llo \xc2\xa0nbsp \xe4\xb8\xad"},
      {"ends in a lone \xc2"sv, "ends in a lone \xc2"},
      {"backslash \\x0a as typed"sv, "backslash \\x0a as typed"},
  };
  for (const escapeCase& c : cases) {
    SCOPED_TRACE(c.written);
    {
      traceCapture capture;
      platform::traceLine(c.text);
      platform::traceParts({"<", c.text, ">"});
      ASSERT_EQ(capture.lines().size(), 2u);
      EXPECT_EQ(capture.lines()[0], c.written);
      EXPECT_EQ(capture.lines()[1], "<" + c.written + ">");
    }
    capturedStdout out;
    ASSERT_GE(out.saved, 0);
    platform::traceParts({"from ", c.text});
    platform::traceFormat("%s", std::string(c.text).c_str());
    platform::flushTrace();
    // traceFormat's text stops at a NUL, as printf's does.
    const std::string formatted = c.text.find('\0') == std::string_view::npos ? c.written : "nul";
    EXPECT_EQ(out.written(), "from " + c.written + "\n" + formatted + "\n");
  }
}

// The mute is the muting thread's own: another thread's lines meanwhile are written.
TEST(trace, a_mute_drops_the_lines_of_its_own_thread_only_and_ends_with_the_last_one) {
  traceCapture capture;
  {
    const platform::traceMute outer;
    {
      const platform::traceMute inner;
      platform::traceLine("muted twice");
    }
    platform::traceLine("muted once");
    std::thread([] { platform::traceLine("another thread"); }).join();
  }
  platform::traceLine("after the mute");
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"another thread", "after the mute"}));
}

TEST(trace, lines_not_yet_flushed_still_come_out_when_the_program_crashes) {
  struct crashCase {
    const char* what;
    void (*crash)();
  };
  const crashCase cases[] = {
      {"a segmentation fault", [] { std::raise(SIGSEGV); }},
      {"an abort", [] { std::abort(); }},
  };
  for (const crashCase& c : cases) {
    SCOPED_TRACE(c.what);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(ends[1], STDOUT_FILENO);
      close(ends[0]);
      platform::traceLine("the last line before the crash");
      c.crash();
      _exit(0);
    }
    close(ends[1]);
    std::string written;
    char chunk[256];
    ssize_t n = 0;
    while ((n = read(ends[0], chunk, sizeof chunk)) > 0) written.append(chunk, static_cast<size_t>(n));
    close(ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not crash";
    EXPECT_EQ(written, "the last line before the crash\n");
  }
}
