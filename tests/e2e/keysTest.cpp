// The built plug-in in the desktop host, driven by controller scripts, against a scripted gateway
// on its own loopback address: the keyboard switch in the main menu and the choice file it
// writes, the grid keyboard on an account form's first frame, and the numbered icons of two
// accounts of one network.
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/hostProcess.h"
#include "tests/support/loopbackAddress.h"
#include "tests/support/pluginRun.h"
#include "tests/support/scriptedIrcServer.h"
#include "tests/support/shotComparison.h"

using testing::Contains;

namespace {

const std::string root = ":root!root@localhost PRIVMSG &bitlbee :";

void answerLogin(scriptedIrcServer& server, const std::string& accountList) {
  server.actAsGateway("alice");
  server.reply("PRIVMSG &bitlbee :identify secret", root + "Password accepted\r\n", true);
  server.reply("PRIVMSG &bitlbee :account list", accountList + root + "End of account list\r\n", true);
}

const std::string oneAccount = root + "0. JABBER, alice@jabber.example\r\n";

const char* const quitThroughTheMenu = "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n";
// From the contacts: the menu, down from the XMPP row to the keyboard row, cross switches.
const char* const switchTheKeyboard = "1 select\n1\n1 down\n1\n1 cross\n1\n5\n";
// The menu keeps the keyboard row after a switch: one down to the quit row.
const char* const quitAfterTheSwitch = "1 select\n1\n1 down\n1\n1 cross\n1\n20\n";
// "be" on the chord keyboard and its Enter (start): to the control channel, no contact selected.
const char* const chordBe = "1 left\n1\n1 left\n1\n1 triangle\n1\n1 triangle\n1\n1 start\n1\n10\n";
// "m" on the grid keyboard (the centre cell, square) and its Enter (d-pad down).
const char* const gridM = "1 square\n1\n1 down\n1\n10\n";

void expectCleanEnd(const processResult& result) {
  ASSERT_FALSE(result.timedOut) << result.err;
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The RGB pixels of a rectangle of a screenshot, row by row; empty when it cannot be read.
std::vector<uint32_t> shotPixels(const std::filesystem::path& shot, int x, int y, int w, int h) {
  std::vector<uint32_t> pixels;
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  if (loaded == nullptr) return pixels;
  SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_BlitSurface(loaded, nullptr, image, nullptr);
  for (int row = y; row < y + h; ++row) {
    const auto* line = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(image->pixels) + row * image->pitch);
    for (int col = x; col < x + w; ++col) pixels.push_back(line[col] & 0xFFFFFF);
  }
  SDL_FreeSurface(image);
  SDL_FreeSurface(loaded);
  return pixels;
}

TEST(keys, the_menu_switches_the_keyboard_at_once_writes_the_choice_and_a_restart_reads_it_back) {
  const std::string host = ownLoopbackAddress();
  pluginRun run("keys-switch");
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  {
    scriptedIrcServer server(host, 6667);
    ASSERT_TRUE(server.listening());
    answerLogin(server, oneAccount);
    // Grid to chord in the menu; the chat line then types with the chord keyboard at once.
    const processResult result = run.run(std::string("30\n") + switchTheKeyboard + "shot menu-chord.png\n" +
                                         "1 select\n1\n1 cross\n1\n" + chordBe + quitAfterTheSwitch);
    expectCleanEnd(result);
    const std::vector<std::string> trace = linesOf(result.out);
    EXPECT_TRUE(hasLine(trace, "Keyboard: chord")) << result.out;
    ASSERT_TRUE(server.waitForClientGone());
    EXPECT_THAT(server.lines(), Contains("PRIVMSG &bitlbee :be")) << "typed on the chord keyboard";
    EXPECT_EQ(fileText(run.pluginFolder() / "wembo.cfg"), "rivodar\n");
    EXPECT_EQ(compareWithReference(run.shot("menu-chord.png"), "keys-menu-chord.png"), "");
  }
  {
    scriptedIrcServer server(host, 6667);
    ASSERT_TRUE(server.listening());
    answerLogin(server, oneAccount);
    // The restart starts with the chord keyboard; back to the grid in the menu, which types "m".
    const processResult result = run.run(std::string("30\n1 cross\n1\n") + chordBe + "1 start\n1\n" +
                                         switchTheKeyboard + "shot menu-grid.png\n" + "1 select\n1\n1 cross\n1\n" +
                                         gridM + quitAfterTheSwitch);
    expectCleanEnd(result);
    const std::vector<std::string> trace = linesOf(result.out);
    EXPECT_TRUE(hasLine(trace, "Keyboard: grid")) << result.out;
    ASSERT_TRUE(server.waitForClientGone());
    const std::vector<std::string> sent = server.lines();
    EXPECT_THAT(sent, Contains("PRIVMSG &bitlbee :be")) << "the chord keyboard read back from the file";
    EXPECT_THAT(sent, Contains("PRIVMSG &bitlbee :m")) << "typed on the grid keyboard after the switch";
    EXPECT_EQ(fileText(run.pluginFolder() / "wembo.cfg"), "grid\n");
    EXPECT_EQ(compareWithReference(run.shot("menu-grid.png"), "keys-menu-grid.png"), "");
  }
}

TEST(keys, an_account_form_shows_the_grid_keyboard_on_its_first_frame) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerLogin(server, oneAccount);
  pluginRun run("keys-form");
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  // The keyboard's idle time runs out while the contacts show (600 frames of at least 10 ms).
  // The menu opens on the XMPP row: cross opens its form; select goes back to the menu, down to quit.
  const processResult result = run.run(std::string("600\n1 select\n1\n1 cross\nshot form.png\n1\n") +
                                       "1 select\n1\n1 down\n1\n1 down\n1\n1 cross\n1\n20\n");
  expectCleanEnd(result);
  // The shot is taken on the frame the cross opened the form: the reference has the grid on it.
  EXPECT_EQ(compareWithReference(run.shot("form.png"), "keys-form-first-frame.png"), "") << result.out;
}

TEST(keys, two_accounts_of_one_network_show_icons_told_apart_by_their_numbers) {
  const std::string host = ownLoopbackAddress();
  scriptedIrcServer server(host, 6667);
  ASSERT_TRUE(server.listening());
  answerLogin(server, root + "0. JABBER, alice@jabber.example\r\n" + root + "1. JABBER, alice@work.example\r\n" +
                          root + "2. MSN, alice@hotmail.com\r\n");
  pluginRun run("keys-icons");
  run.writeFile("bitlbee.cfg", host + "\nalice\nsecret\n");
  const processResult result = run.run(std::string("30\nshot icons.png\n") + quitThroughTheMenu);
  expectCleanEnd(result);
  // Right to left from x 475: the first JABBER badge (14 wide) and its "1", the second and its
  // "2", then MSN without a number.
  const std::vector<uint32_t> first = shotPixels(run.shot("icons.png"), 455, 250, 20, 15);
  const std::vector<uint32_t> second = shotPixels(run.shot("icons.png"), 433, 250, 20, 15);
  ASSERT_EQ(first.size(), 300u);
  ASSERT_EQ(second.size(), 300u);
  EXPECT_NE(first, second);
  // The same badge: only the numbers' cells differ.
  EXPECT_EQ(std::vector<uint32_t>(first.begin(), first.begin() + 14), std::vector<uint32_t>(second.begin(), second.begin() + 14));
  EXPECT_EQ(compareWithReference(run.shot("icons.png"), "keys-two-accounts.png"), "");
}

}  // namespace
