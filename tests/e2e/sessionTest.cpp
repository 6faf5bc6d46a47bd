// The built plug-in in the desktop host, driven by controller scripts, against a scripted
// gateway on its own loopback address: a whole session, a refused login, no gateway at all and
// the chord keyboard.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/gridTyping.h"
#include "tests/support/hostProcess.h"
#include "tests/support/loopbackAddress.h"
#include "tests/support/pluginRun.h"
#include "tests/support/scriptedIrcServer.h"

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";

// The gateway's answers to identify and to the account list.
void answerLogin(scriptedIrcServer& server, const std::string& nick, const std::string& password,
                 const std::string& answer) {
  server.actAsGateway(nick);
  server.reply("PRIVMSG &bitlbee :identify " + password, root + answer + "\r\n", true);
  server.reply("PRIVMSG &bitlbee :account list",
               root + "0. JABBER, alice@jabber.example\r\n" + root + "End of account list\r\n", true);
}

std::string loginFileFor(const std::string& server) { return server + "\nalice\nsecret\n"; }

// Opens the menu from the contacts box or the chat input, goes down from the XMPP row past the
// keyboard row to the quit row and quits.
const char* const quitThroughTheMenu =
    "1 select\n1\n"
    "1 down\n1\n"
    "1 down\n1\n"
    "shot menu.png\n"
    "1 cross\n1\n"
    "20\n";

void expectCleanEnd(const processResult& result) {
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(linesOf(result.err), Contains("wembo-host: application finished (2)")) << result.err;
}

TEST(session, logs_in_receives_a_message_answers_it_with_the_grid_keyboard_and_quits_through_the_menu) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerLogin(server, "alice", "secret", "Password accepted");
  // Once the accounts are switched on, four contacts appear (bob and dave available, carol and
  // erin away) and bob writes.
  server.waitFor("PRIVMSG &bitlbee :account on")
      .send(":bob!bob@localhost JOIN :&bitlbee\r\n:localhost MODE &bitlbee +v bob\r\n"
            ":carol!carol@localhost JOIN :&bitlbee\r\n"
            ":dave!dave@localhost JOIN :&bitlbee\r\n:localhost MODE &bitlbee +v dave\r\n"
            ":erin!erin@localhost JOIN :&bitlbee\r\n")
      .send(":bob!bob@localhost PRIVMSG alice :are you there?\r\n");
  pluginRun run("session");
  run.writeFile("bitlbee.cfg", loginFileFor(host));

  const std::string script = std::string(
      "60\n"
      "shot unread.png\n"
      "1 down\n1\n5\n"          // select bob: his conversation replaces the status text
      "shot conversation.png\n"
      "1 cross\n1\n"            // to the chat input
      "1 x=-32768\n"            // stick left: "-jkl"
      "1 x=-32768 square\n1 x=-32768\n"   // j
      "1 x=32767\n"             // stick right: "?opq"
      "1 x=32767 square\n1 x=32767\n"     // o
      "1 cross\n1\n"            // space
      "1 x=-32768 y=-32768\n"   // stick up-left: ",abc"
      "1 x=-32768 y=-32768 cross\n1 x=-32768 y=-32768\n"  // b
      "1\n"
      "1 down\n1\n10\n"         // Enter sends the line
      "shot sent.png\n") +
      quitThroughTheMenu;
  const processResult result = run.run(script);
  expectCleanEnd(result);

  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(hasLine(trace, "Loading...")) << result.out;
  EXPECT_TRUE(hasLine(trace, "Logged into Bitlbee!")) << result.out;
  EXPECT_TRUE(hasLine(trace, "0 alice@jabber.example") || hasLine(trace, "XMPP alice@jabber.example"))
      << "the account list is traced\n" << result.out;
  EXPECT_THAT(trace, Not(Contains(HasSubstr("register")))) << result.out;

  ASSERT_TRUE(server.waitForClientGone());
  const std::vector<std::string> sent = server.lines();
  EXPECT_THAT(sent, Contains("PRIVMSG &bitlbee :identify secret"));
  EXPECT_THAT(sent, Contains("PRIVMSG bob :jo b")) << "the reply goes to bob exactly as typed";
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "QUIT :bai");

  EXPECT_EQ(compareWithReference(run.shot("unread.png"), "session-unread.png"), "");
  EXPECT_EQ(compareWithReference(run.shot("conversation.png"), "session-conversation.png"), "");
}

TEST(session, the_screens_work_while_the_gateway_answers_and_a_refused_login_ends_on_the_login_form) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerLogin(server, "alice", "wrong", "Incorrect Password");
  pluginRun run("refused");
  run.writeFile("bitlbee.cfg", host + " alice wrong");  // three words on one line read the same
  // The menu opens and closes in the first frames, while the login is still on its way; the
  // refusal then brings the login form, which the end of the script leaves.
  const processResult result = run.run("1 select\n1\n1 select\n1\n100\n");
  expectCleanEnd(result);

  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(hasLine(trace, "Loading...")) << result.out;
  EXPECT_TRUE(hasLine(trace, "Failed to login to Bitlbee :(")) << result.out;
  EXPECT_FALSE(hasLine(trace, "Logged into Bitlbee!")) << result.out;
  const auto menuOpened = std::find(trace.begin(), trace.end(), "Switch from 0 -> 2");
  const auto refused = std::find(trace.begin(), trace.end(), "Failed to login to Bitlbee :(");
  EXPECT_TRUE(menuOpened < refused) << "the menu opened before the gateway's answer\n" << result.out;
  EXPECT_TRUE(hasLine(trace, "Left the login form")) << result.out;
  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_THAT(server.lines(), Contains("PRIVMSG &bitlbee :identify wrong"));
  EXPECT_THAT(server.lines(), Not(Contains("PRIVMSG &bitlbee :account list")));
}

// A refused password brings the login form back with the nick typed in and the reason in red: the
// password typed again logs in and only then is the login file rewritten; leaving through the
// form's menu ends the run as the refusal did, with the file untouched.
TEST(session, after_a_refused_password_the_form_logs_in_with_the_password_typed_again_or_is_left) {
  const std::string host = ownLoopbackAddress();
  struct row {
    const char* what;
    std::string script;
    bool loggedIn;
    std::string fileAfter;
  };
  const std::string fileBefore = host + " alice wrong";
  const row rows[] = {
      {"typed again", "10\nshot refused.png\n" + gridTyping("quiz") + "1 down\n1\n20\nshot retried.png\n" + quitThroughTheMenu,
       true, host + "\nalice\nquiz\n"},
      {"left through the menu", "10\n1 select\n1\nshot choice.png\n1 down\n1\n1 cross\n1\n20\n", false, fileBefore},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    scriptedIrcServer server(host, 6667);
    ASSERT_TRUE(server.listening());
    server.actAsGateway("alice");
    server.reply("PRIVMSG &bitlbee :identify wrong", root + "Incorrect password\r\n");
    server.reply("PRIVMSG &bitlbee :identify quiz", root + "Password accepted\r\n");
    server.reply("PRIVMSG &bitlbee :account list", root + "End of account list\r\n");
    pluginRun run("retry");
    run.writeFile("bitlbee.cfg", fileBefore);
    const processResult result = run.run(r.script);
    expectCleanEnd(result);

    const std::vector<std::string> trace = linesOf(result.out);
    EXPECT_TRUE(hasLine(trace, "Failed to login to Bitlbee :(")) << result.out;
    EXPECT_EQ(hasLine(trace, "Logged into Bitlbee!"), r.loggedIn) << result.out;
    EXPECT_EQ(hasLine(trace, "Left the login form"), !r.loggedIn) << result.out;
    EXPECT_THAT(trace, Not(Contains(HasSubstr("quiz")))) << "the password is never traced";
    EXPECT_EQ(fileText(run.pluginFolder() / "bitlbee.cfg"), r.fileAfter);

    ASSERT_TRUE(server.waitForClientGone());
    const std::vector<std::string> sent = server.lines();
    EXPECT_THAT(sent, Contains("PRIVMSG &bitlbee :identify wrong"));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "PRIVMSG &bitlbee :identify quiz"), r.loggedIn ? 1 : 0);
    EXPECT_EQ(server.connections(), r.loggedIn ? 2 : 1);
    if (r.loggedIn) {
      EXPECT_EQ(compareWithReference(run.shot("refused.png"), "session-refused.png"), "");
    } else {
      EXPECT_EQ(compareWithReference(run.shot("choice.png"), "session-refused-choice.png"), "");
    }
  }
}

// A password with a control byte in the login file would reach the gateway changed: it is never
// sent; the login form says why, with the file's nick, and the password typed there logs in.
TEST(session, a_login_file_password_with_a_control_byte_is_never_sent_and_the_form_asks_for_it_again) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  server.actAsGateway("alice");
  server.reply("PRIVMSG &bitlbee :identify quiz", root + "Password accepted\r\n");
  server.reply("PRIVMSG &bitlbee :account list", root + "End of account list\r\n");
  pluginRun run("unusable");
  run.writeFile("bitlbee.cfg", std::string(host + " alice se\x01" "cret"));
  const processResult result = run.run("10\n" + gridTyping("quiz") + "1 down\n1\n20\n" + quitThroughTheMenu);
  expectCleanEnd(result);

  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(hasLine(trace, "Ignoring ./bitlbee.cfg: its password holds the control byte 0x01, which is not sent"))
      << result.out;
  EXPECT_TRUE(hasLine(trace, "Refused: The login file's password holds a control byte; type the password again"))
      << result.out;
  EXPECT_TRUE(hasLine(trace, "Logged into Bitlbee!")) << result.out;
  EXPECT_EQ(fileText(run.pluginFolder() / "bitlbee.cfg"), host + "\nalice\nquiz\n");
  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_THAT(server.lines(), Not(Contains(HasSubstr("cret")))) << "the file's password never went out";
  EXPECT_THAT(server.lines(), Contains("PRIVMSG &bitlbee :identify quiz"));
}

TEST(session, without_a_gateway_the_screens_come_up_the_loop_runs_the_red_line_counts_down_and_the_menu_quits) {
  const std::string host = ownLoopbackAddress();
  // Nothing listens on this address: the connection is refused at once, and tried again later.
  pluginRun run("nogateway");
  run.writeFile("bitlbee.cfg", loginFileFor(host));
  const processResult result = run.run(std::string("10\nshot start.png\n") + quitThroughTheMenu);
  expectCleanEnd(result);

  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(hasLine(trace, "Loading...")) << result.out;
  EXPECT_FALSE(hasLine(trace, "Logged into Bitlbee!")) << result.out;
  EXPECT_FALSE(hasLine(trace, "Failed to login to Bitlbee :(")) << result.out;
  EXPECT_GT(redPixels(run.shot("start.png"), 130, 252, 445, 270), 50) << "the countdown to the next attempt";
  EXPECT_TRUE(hasLine(trace, "Switch from 0 -> 2")) << "the loop ran and the menu opened\n" << result.out;
  EXPECT_EQ(compareWithReference(run.shot("start.png"), "nogateway-start.png"), "");
  EXPECT_EQ(compareWithReference(run.shot("menu.png"), "nogateway-menu.png"), "");
}

// The desktop's Return key ("enter" in a script): Enter wherever text is typed, start elsewhere.
TEST(session, return_opens_the_chat_line_sends_it_ends_each_form_field_and_a_submitted_form_closes_the_menu) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerLogin(server, "alice", "secret", "Password accepted");
  pluginRun run("return");
  run.writeFile("bitlbee.cfg", loginFileFor(host));
  const char* const typeM = "1 square\n1\n";  // the centre cell: square types m, circle n
  const char* const typeN = "1 circle\n1\n";
  const char* const returnKey = "1 enter\n1\n";
  const std::string script = std::string("30\n") + returnKey +  // contacts: Return acts as start, the chat line opens
                             typeM + returnKey + "5\n" +       // the line "m" goes to the control channel
                             "1 select\n1\n1 up\n1\n1 up\n1\n1 up\n1\n" + returnKey +  // menu, up from XMPP to MSN
                             "3 enter\n1\n" +                 // held from the menu: not Enter in the field
                             typeM + returnKey + typeN + returnKey + "10\nshot added.png\n" +
                             "1 select\n1\n1 up\n1\n1 up\n1\n1 up\n1\n1 cross\n1\n20\n";  // the menu kept MSN: up to quit
  const processResult result = run.run(script);
  expectCleanEnd(result);

  // The chat line and the form opened: what they sent arrived (below).
  const std::vector<std::string> trace = linesOf(result.out);
  EXPECT_TRUE(hasLine(trace, "Switch from 3 -> 0")) << "the submitted form went to the contacts\n" << result.out;
  ASSERT_TRUE(server.waitForClientGone());
  const std::vector<std::string> sent = server.lines();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "PRIVMSG &bitlbee :m"), 1) << "one Return, one line sent";
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "PRIVMSG &bitlbee :account add msn m n"), 1);
}

// Before, every blink of the cursor (twice a second) wrote a whole refresh to the trace.
TEST(session, an_idle_chat_line_leaves_the_trace_quiet_while_its_cursor_blinks) {
  const std::string host = ownLoopbackAddress();
  // Logged in to a quiet gateway: nothing but the cursor changes.
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerLogin(server, "alice", "secret", "Password accepted");
  pluginRun run("idle");
  run.writeFile("bitlbee.cfg", loginFileFor(host));
  // 250 frames of at least 10 ms: five blinks or more.
  const processResult result = run.run("10\n1 cross\n1\n250\nshot idle.png\n" + std::string(quitThroughTheMenu));
  expectCleanEnd(result);

  const std::vector<std::string> trace = linesOf(result.out);
  const auto entered = std::find(trace.begin(), trace.end(), "Switch from 0 -> 1");
  const auto left = std::find(trace.begin(), trace.end(), "Switch from 1 -> 2");
  ASSERT_TRUE(entered < left && left != trace.end()) << result.out;
  const std::vector<std::string> idle(entered + 1, left);
  // The chat line's first refresh draws the keyboard; the keyboard hiding after 5 s may add one more.
  ASSERT_GE(idle.size(), 3u) << result.out;
  EXPECT_EQ(std::vector<std::string>(idle.begin(), idle.begin() + 3),
            (std::vector<std::string>{"<GUI>", "Drawing Keyboard at (1,1)", "</GUI>"}));
  EXPECT_LE(std::count(idle.begin(), idle.end(), "<GUI>"), 2) << result.out;
}

TEST(session, the_keyboard_file_chooses_the_chord_keyboard_that_types_and_sends_a_command) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerLogin(server, "alice", "secret", "Password accepted");
  pluginRun run("chord");
  run.writeFile("bitlbee.cfg", loginFileFor(host));
  run.writeFile("wembo.cfg", "rivodar\n");
  const std::string script = std::string(
      "10\n"
      "1 cross\n1\n"                    // to the chat input, no contact selected
      "1 left\n1\n1 left\n1\n"          // b
      "1 triangle\n1\n1 triangle\n1\n"  // e
      "1 r\n1\n5\n"                     // the chord chart
      "shot chart.png\n"
      "1 r\n1\n"
      "1 start\n1\n10\n") +             // Enter: to the control channel as a gateway command
      quitThroughTheMenu;
  const processResult result = run.run(script);
  expectCleanEnd(result);

  ASSERT_TRUE(server.waitForClientGone());
  // The two printable chords and nothing else reached the chat line: the chart's button types nothing.
  const std::vector<std::string> sent = server.lines();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "PRIVMSG &bitlbee :be"), 1) << result.out;
  EXPECT_EQ(compareWithReference(run.shot("chart.png"), "chord-chart.png"), "");
}

}  // namespace
