// A first run without a login file, in the desktop host with the test module whose default
// gateway is a loopback address: registration refused then accepted, logging in to a nick the
// user has, a gateway that cannot be reached, a quit while the gateway has not answered, and where
// the passwords typed in the forms go.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/gridTyping.h"
#include "tests/support/hostProcess.h"
#include "tests/support/loopbackAddress.h"
#include "tests/support/pluginRun.h"
#include "tests/support/scriptedIrcServer.h"

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace {

const std::string defaultGateway = WEMBO_E2E_DEFAULT_GATEWAY;
// The module's default gateway is one fixed address (it is drawn on the first-run screen), shared by
// every build tree: each test program holds it for its whole run, waiting for other holders.
const sharedLoopbackAddress heldDefaultGateway{defaultGateway};
const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";

// The gateway's answer to the channel member list (the client waits for its end).
void answerWho(scriptedIrcServer& server) {
  const std::string host = ":localhost ";
  const std::string nick = "bob";
  server.reply("WHO &bitlbee",
               host + "352 " + nick + " &bitlbee root localhost localhost root H@ :0 User manager\r\n" + host + "315 " +
                   nick + " &bitlbee :End of /WHO list\r\n");
}

// The gateway's welcome for whichever nick the client gives: it joins the nick to the control
// channel with root.
void welcomeNick(scriptedIrcServer& server, const std::string& nick) {
  const std::string host = ":localhost ";
  server.reply("NICK " + nick,
               host + "001 " + nick + " :Welcome to the BitlBee gateway, " + nick + "\r\n" + ":" + nick + "!" +
                   nick + "@localhost JOIN :&bitlbee\r\n" + host + "353 " + nick + " = &bitlbee :@root @" + nick +
                   " \r\n" + host + "366 " + nick + " &bitlbee :End of /NAMES list\r\n");
}

// Types on the grid keyboard: the stick in its zone for a frame, the button with it, released.
std::string gridKey(const std::string& stick, const std::string& button) {
  return "1 " + stick + "\n1 " + stick + " " + button + "\n1 " + stick + "\n";
}
const std::string centre = "";
const std::string upLeft = "x=-32768 y=-32768", upRight = "x=32767 y=-32768", right = "x=32767";
const char* const enter = "1 down\n1\n";

// "mn" / "mnm", then "bob" / "go", each field ended with Enter.
const std::string takenNick = gridKey(centre, "square") + gridKey(centre, "circle") + enter +
                              gridKey(centre, "square") + gridKey(centre, "circle") + gridKey(centre, "square") + enter;
const std::string freeNick = gridKey(upLeft, "cross") + gridKey(right, "square") + gridKey(upLeft, "cross") + enter +
                             gridKey(upRight, "square") + gridKey(right, "square") + enter;

const char* const quitThroughTheMenu = "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n";

std::vector<std::string> registrationTrace(const std::vector<std::string>& trace) {
  std::vector<std::string> out;
  for (const std::string& line : trace) {
    if (line.rfind("No accounts file", 0) == 0 || line.rfind("STATUS:", 0) == 0 || line.rfind("Bitlbee account", 0) == 0 ||
        line.rfind("Failed to create", 0) == 0 || line.rfind("Could not reach", 0) == 0 || line == "Logged into Bitlbee!") {
      out.push_back(line);
    }
  }
  return out;
}

// The taken nick stays on the form (with the reason in red above it): two backspaces clear it.
TEST(firstRun, a_taken_nick_stays_on_the_form_and_a_free_one_writes_an_owner_only_login_file) {
  scriptedIrcServer server(defaultGateway, 6667);
  ASSERT_TRUE(server.listening());
  welcomeNick(server, "mn");
  welcomeNick(server, "bob");
  answerWho(server);
  server.reply("PRIVMSG &bitlbee :register mnm", root + "Nick is already registered\r\n", true);
  server.reply("PRIVMSG &bitlbee :register go", root + "Password accepted\r\n", true);
  pluginRun run("register", WEMBO_E2E_MODULE_DIR);

  const std::string script = "5\nshot form.png\n" + takenNick + "5\nshot refused.png\n" + "1 up\n1\n1 up\n1\n" +
                             freeNick + "10\n" +
                             "shot registered.png\n" + quitThroughTheMenu;
  const processResult result = run.run(script);
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(linesOf(result.err), Contains("wembo-host: application finished (2)"));

  EXPECT_THAT(registrationTrace(linesOf(result.out)),
              ElementsAre("No accounts file, need to register...", "STATUS:3", "Failed to create account, possibly taken",
                          "No accounts file, need to register...", "STATUS:1", "Bitlbee account created! :)",
                          "Logged into Bitlbee!"))
      << result.out;

  const std::filesystem::path file = run.pluginFolder() / "bitlbee.cfg";
  EXPECT_EQ(fileText(file), defaultGateway + "\nbob\ngo\n");
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u) << "the file holds a password";
  EXPECT_FALSE(std::filesystem::exists(run.pluginFolder() / "bitlbee.cfg.new"));

  ASSERT_TRUE(server.waitForClientGone());
  const std::vector<std::string> sent = server.lines();
  EXPECT_THAT(sent, Contains("PRIVMSG &bitlbee :register mnm"));
  EXPECT_THAT(sent, Contains("PRIVMSG &bitlbee :register go"));
  EXPECT_THAT(sent, Contains("PRIVMSG &bitlbee :save"));
  EXPECT_EQ(server.connections(), 2);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "QUIT :bai");

  // The prompt names the default gateway.
  EXPECT_EQ(compareWithReference(run.shot("form.png"), "firstrun-form.png"), "");
  EXPECT_EQ(compareWithReference(run.shot("refused.png"), "firstrun-refused.png"), "");
}

// Once Enter in the password field took the focus back to the nick and the next d-pad down seemed
// to do nothing; now Return ends each field, a held Return counts once, and one press submits.
TEST(firstRun, return_ends_the_nick_field_once_however_long_it_is_held_and_submits_from_the_password_field) {
  scriptedIrcServer server(defaultGateway, 6667);
  ASSERT_TRUE(server.listening());
  welcomeNick(server, "bob");
  answerWho(server);
  server.reply("PRIVMSG &bitlbee :register go", root + "Password accepted\r\n", true);
  pluginRun run("return", WEMBO_E2E_MODULE_DIR);
  const std::string bob = gridKey(upLeft, "cross") + gridKey(right, "square") + gridKey(upLeft, "cross");
  const std::string go = gridKey(upRight, "square") + gridKey(right, "square");
  const std::string script = "5\n" + bob + "8 enter\n1\n" + go + "1 enter\n1\n10\n" + quitThroughTheMenu;
  const processResult result = run.run(script);
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(registrationTrace(linesOf(result.out)),
              ElementsAre("No accounts file, need to register...", "STATUS:1", "Bitlbee account created! :)",
                          "Logged into Bitlbee!"))
      << result.out;
  EXPECT_EQ(fileText(run.pluginFolder() / "bitlbee.cfg"), defaultGateway + "\nbob\ngo\n");
  ASSERT_TRUE(server.waitForClientGone());
  EXPECT_THAT(server.lines(), Contains("PRIVMSG &bitlbee :register go"));
}

TEST(firstRun, an_unreachable_gateway_writes_no_file_keeps_the_error_on_screen_and_runs_the_loop) {
  // Nothing listens on the default gateway's address.
  pluginRun run("unreachable", WEMBO_E2E_MODULE_DIR);
  const std::string script = "5\n" + freeNick + "10\nshot unreachable.png\n" + quitThroughTheMenu;
  const processResult result = run.run(script);
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(linesOf(result.err), Contains("wembo-host: application finished (2)"));

  EXPECT_THAT(registrationTrace(linesOf(result.out)),
              ElementsAre("No accounts file, need to register...", "STATUS:0",
                          "Could not reach the Bitlbee server " + defaultGateway + ", no account created"))
      << result.out;
  EXPECT_THAT(linesOf(result.out), Contains("Switch from 0 -> 2")) << "the main loop ran";
  EXPECT_FALSE(std::filesystem::exists(run.pluginFolder() / "bitlbee.cfg"));
  EXPECT_FALSE(std::filesystem::exists(run.pluginFolder() / "bitlbee.cfg.new"));
  EXPECT_EQ(compareWithReference(run.shot("unreachable.png"), "firstrun-unreachable.png"), "");
}

// A user who has a nick on the gateway logs in to it from the first-run form (select opens the
// form's menu, whose first row then is logging in). A wrong password brings the form back with the
// nick and the reason; the login file is written only once a login succeeded.
TEST(firstRun, the_form_s_menu_logs_in_to_a_nick_the_user_has_and_the_file_is_written_only_after_success) {
  struct row {
    const char* what;
    std::string afterRefusal;
    bool loggedIn;
  };
  const row rows[] = {
      {"the right password typed next", gridTyping("go") + enter + "10\n" + quitThroughTheMenu, true},
      {"the form left through its menu", "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    scriptedIrcServer server(defaultGateway, 6667);
    ASSERT_TRUE(server.listening());
    welcomeNick(server, "bob");
    answerWho(server);
    server.reply("PRIVMSG &bitlbee :identify no", root + "Incorrect password\r\n");
    server.reply("PRIVMSG &bitlbee :identify go", root + "Password accepted\r\n");
    server.reply("PRIVMSG &bitlbee :account list", root + "End of account list\r\n");
    pluginRun run("login", WEMBO_E2E_MODULE_DIR);
    const std::string script = "5\n1 select\n1\nshot choice.png\n1 cross\n1\n5\nshot login.png\n" + gridTyping("bob") +
                               enter + gridTyping("no") + enter + "10\nshot refused.png\n" + r.afterRefusal;
    const processResult result = run.run(script);
    ASSERT_FALSE(result.timedOut) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(linesOf(result.err), Contains("wembo-host: application finished (2)"));

    const std::vector<std::string> trace = linesOf(result.out);
    std::vector<std::string> expected = {"No accounts file, need to register...", "STATUS:3"};
    if (r.loggedIn) expected.insert(expected.end(), {"STATUS:1", "Logged into Bitlbee!"});
    EXPECT_EQ(registrationTrace(trace), expected) << result.out;
    EXPECT_TRUE(hasLine(trace, "Failed to login to Bitlbee :(")) << result.out;
    EXPECT_EQ(hasLine(trace, "Left the login form"), !r.loggedIn) << result.out;

    const std::filesystem::path file = run.pluginFolder() / "bitlbee.cfg";
    if (r.loggedIn) {
      EXPECT_EQ(fileText(file), defaultGateway + "\nbob\ngo\n");
    } else {
      EXPECT_FALSE(std::filesystem::exists(file)) << "a refused login writes no file";
    }
    ASSERT_TRUE(server.waitForClientGone());
    const std::vector<std::string> sent = server.lines();
    EXPECT_THAT(sent, Contains("PRIVMSG &bitlbee :identify no"));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "PRIVMSG &bitlbee :identify go"), r.loggedIn ? 1 : 0);
    EXPECT_THAT(sent, Not(Contains(testing::HasSubstr("register")))) << "logging in registers nothing";
    EXPECT_EQ(server.connections(), r.loggedIn ? 2 : 1);
    if (r.loggedIn) {
      EXPECT_EQ(compareWithReference(run.shot("choice.png"), "firstrun-choice.png"), "");
      EXPECT_EQ(compareWithReference(run.shot("login.png"), "firstrun-login.png"), "");
      EXPECT_EQ(compareWithReference(run.shot("refused.png"), "firstrun-login-refused.png"), "");
    }
  }
}

}  // namespace

TEST(firstRun, a_quit_while_the_gateway_has_not_answered_the_registration_ends_the_run_at_once) {
  scriptedIrcServer server(defaultGateway, 6667);
  ASSERT_TRUE(server.listening());
  welcomeNick(server, "bob");
  answerWho(server);  // "register go" is never answered
  pluginRun run("registerquit", WEMBO_E2E_MODULE_DIR);
  std::string script = "5\n" + freeNick;
  for (int i = 0; i < 10; ++i) script += "1000\n";
  const processResult result =
      run.run(script, 60000, [&] { return server.waitForLine("PRIVMSG &bitlbee :register go", 0); });
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::vector<std::string> err = linesOf(result.err);
  const auto finished = std::find(err.begin(), err.end(), "wembo-host: application finished (2)");
  ASSERT_NE(finished, err.end()) << result.err;
  const size_t index = static_cast<size_t>(finished - err.begin());
  ASSERT_LT(index, result.errLineAfterTerminateMs.size());
  EXPECT_GE(result.errLineAfterTerminateMs[index], 0);
  EXPECT_LT(result.errLineAfterTerminateMs[index], 250) << result.out;
  std::printf("registration wait: finished %d ms after SIGTERM\n", result.errLineAfterTerminateMs[index]);
  EXPECT_THAT(registrationTrace(linesOf(result.out)), ElementsAre("No accounts file, need to register..."))
      << "neither created nor refused: the run just ended\n" << result.out;
  EXPECT_FALSE(std::filesystem::exists(run.pluginFolder() / "bitlbee.cfg"));
  ASSERT_TRUE(server.waitForClientGone());
  ASSERT_FALSE(server.lines().empty());
  EXPECT_EQ(server.lines().back(), "QUIT :bai") << "the open connection is left as at any quit";
}

namespace {

// Types on the chord keyboard: each key is two presses.
std::string chordKey(const std::string& first, const std::string& second) {
  return "1 " + first + "\n1\n1 " + second + "\n1\n";
}

// A keyboard, what it types and how: a nick, a password and a second password of the same length;
// on the grid keyboard also an XMPP address and a third password.
struct secretsCase {
  const char* keyboard;
  const char* choiceFile;  // none: the grid keyboard
  std::string nick;
  std::string nickKeys;
  std::string password;
  std::string passwordKeys;
  std::string otherPassword;
  std::string otherPasswordKeys;
  std::string enterKeys;
  std::string address = {};  // none: the XMPP form is left out
  std::string addressKeys = {};
  std::string xmppPassword = {};
  std::string xmppPasswordKeys = {};
};

std::vector<secretsCase> secretsCases() {
  const std::string left = "x=-32768", downRight = "x=32767 y=32767";
  // q ? o (stick right: circle, triangle, square), x (down-right square), ! (up-right triangle),
  // j - (stick left: square, triangle), a b (up-left square, cross); Enter is down.
  const std::string q = gridKey(right, "circle"), question = gridKey(right, "triangle"), o = gridKey(right, "square");
  const std::string x = gridKey(downRight, "square"), bang = gridKey(upRight, "triangle");
  const std::string j = gridKey(left, "square"), dash = gridKey(left, "triangle");
  const std::string a = gridKey(upLeft, "square"), b = gridKey(upLeft, "cross");
  // '@': L switches to digits, with R held to symbols (stick down-left, square); L again back.
  const std::string at = "1 l\n1\n1 r x=-32768 y=32767\n1 r x=-32768 y=32767 square\n1 r x=-32768 y=32767\n1\n1 l\n1\n";
  // On the chord keyboard: b, a, y, e, s; Enter is start.
  const std::string cb = chordKey("left", "left"), ca = chordKey("triangle", "circle"), cy = chordKey("left", "up");
  const std::string ce = chordKey("triangle", "triangle"), cs = chordKey("square", "square");
  return {
      {"grid", nullptr, "bob", b + o + b, "qx!jo-a?", q + x + bang + j + o + dash + a + question, "oj-a?qx!",
       o + j + dash + a + question + q + x + bang, enter, "bob@boa", b + o + b + at + b + o + a, "a?qx!oj-",
       a + question + q + x + bang + o + j + dash},
      {"chord", "rivodar\n", "bay", cb + ca + cy, "bayes", cb + ca + cy + ce + cs, "sabey", cs + ca + cb + ce + cy,
       "1 start\n1\n"},
  };
}

// Everything of a screenshot but the password field of the account forms.
const std::vector<screenRegion> allButThePasswordField = {
    {0, 0, 480, 219}, {0, 238, 480, 34}, {0, 219, 56, 19}, {306, 219, 174, 19}};

size_t linesHolding(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                           [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

}  // namespace

TEST(firstRun, a_password_typed_on_either_keyboard_in_any_form_leaves_only_in_its_one_wire_line_and_the_owner_only_login_file) {
  for (const secretsCase& c : secretsCases()) {
    SCOPED_TRACE(c.keyboard);
    scriptedIrcServer server(defaultGateway, 6667);
    ASSERT_TRUE(server.listening());
    welcomeNick(server, c.nick);
    answerWho(server);
    server.reply("PRIVMSG &bitlbee :register " + c.password, root + "Account successfully created\r\n", true);
    server.reply("PRIVMSG &bitlbee :identify " + c.password, root + "Password accepted\r\n", true);
    server.reply("PRIVMSG &bitlbee :account list", root + "End of account list\r\n");

    // The first run registers; then the MSN form (the menu's third row, three up from the XMPP row
    // the menu opens on) adds an account with the other password, the XMPP form (three rows further
    // down; its server left empty) one with the third, and the run quits through the menu, which
    // keeps its row. A form submitted gives way to the contacts list.
    pluginRun first(std::string("secrets-") + c.keyboard, WEMBO_E2E_MODULE_DIR);
    if (c.choiceFile != nullptr) first.writeFile("wembo.cfg", c.choiceFile);
    std::string script = "5\n" + c.nickKeys + c.enterKeys + "2\nshot empty.png\n" + c.passwordKeys +
                         "2\nshot registration.png\n" + c.enterKeys + "10\n" +
                         "1 select\n1\n1 up\n1\n1 up\n1\n1 up\n1\n1 cross\n1\n5\n" + c.nickKeys + c.enterKeys +
                         c.otherPasswordKeys + "2\nshot msn.png\n" + c.enterKeys + "10\n";
    if (c.address.empty()) {
      script += "1 select\n1\n1 up\n1\n1 up\n1\n1 up\n1\n1 cross\n1\n20\n";
    } else {
      script += "1 select\n1\n1 down\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n5\n" + c.addressKeys + c.enterKeys +
                c.xmppPasswordKeys + "2\nshot xmpp.png\n" + c.enterKeys + c.enterKeys + "10\n" +
                "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n";
    }
    const processResult registering = first.run(script);
    ASSERT_FALSE(registering.timedOut) << registering.err;
    EXPECT_EQ(registering.exitCode, 0) << registering.err;
    EXPECT_TRUE(hasLine(linesOf(registering.out), "Bitlbee account created! :)")) << registering.out;
    EXPECT_THAT(linesOf(registering.err), Contains("wembo-host: application finished (2)")) << registering.err;
    ASSERT_TRUE(server.waitForClientGone());

    // The next start logs in with the login file.
    const std::filesystem::path file = first.pluginFolder() / "bitlbee.cfg";
    EXPECT_EQ(fileText(file), defaultGateway + "\n" + c.nick + "\n" + c.password + "\n");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    pluginRun second(std::string("secrets-login-") + c.keyboard, WEMBO_E2E_MODULE_DIR);
    second.writeFile("bitlbee.cfg", fileText(file));
    const processResult loggingIn = second.run("30\n" + std::string(quitThroughTheMenu));
    ASSERT_FALSE(loggingIn.timedOut) << loggingIn.err;
    EXPECT_TRUE(hasLine(linesOf(loggingIn.out), "Logged into Bitlbee!")) << loggingIn.out;
    ASSERT_TRUE(server.waitForClientGone());

    // On the wire: only in the lines that carry each password.
    const std::vector<std::string> sent = server.lines();
    EXPECT_EQ(linesHolding(sent, c.password), 2u);
    EXPECT_THAT(sent, Contains("PRIVMSG &bitlbee :register " + c.password));
    EXPECT_THAT(sent, Contains("PRIVMSG &bitlbee :identify " + c.password));
    EXPECT_EQ(linesHolding(sent, c.otherPassword), 1u);
    EXPECT_THAT(sent, Contains("PRIVMSG &bitlbee :account add msn " + c.nick + " " + c.otherPassword));
    if (!c.address.empty()) {
      EXPECT_EQ(linesHolding(sent, c.xmppPassword), 1u);
      EXPECT_THAT(sent, Contains("PRIVMSG &bitlbee :account add jabber " + c.address + " " + c.xmppPassword));
    }
    // Never in the trace nor in the host's log.
    for (const processResult* result : {&registering, &loggingIn}) {
      for (const std::string* output : {&result->out, &result->err}) {
        EXPECT_EQ(linesHolding(linesOf(*output), c.password), 0u) << *output;
        EXPECT_EQ(linesHolding(linesOf(*output), c.otherPassword), 0u) << *output;
        if (!c.address.empty()) {
          EXPECT_EQ(linesHolding(linesOf(*output), c.xmppPassword), 0u) << *output;
        }
      }
    }
    // On screen as stars: the field shows something, and two different passwords of one length
    // look the same in it.
    EXPECT_NE(screenDifference(first.shot("registration.png"), first.shot("empty.png"), allButThePasswordField), "");
    EXPECT_EQ(screenDifference(first.shot("registration.png"), first.shot("msn.png"), allButThePasswordField), "");
    if (!c.address.empty()) {
      EXPECT_EQ(screenDifference(first.shot("registration.png"), first.shot("xmpp.png"), allButThePasswordField), "");
    }
  }
}
