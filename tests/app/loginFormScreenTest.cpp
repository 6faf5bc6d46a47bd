// The gateway nick form on the wired screen: the choice that select opens (register, log in,
// quit), and the form after a refusal (nick kept, the reason in red, the focus on the field to fix).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "gateway/bitlbee.h"
#include "platform/controller.h"
#include "tests/support/screenFixture.h"
#include "text/textConversions.h"
#include "ui/loginForm.h"

namespace {

constexpr uint32_t returnKey = buttonBit(padButton::enter);

// One frame with the buttons held, one with none; the first step that is not editing, if any.
nickFormStep press(loginForm& form, uint32_t buttons) {
  platform::setControllerState(buttons);
  const nickFormStep held = form.handleInput(platform::readPadFrame());
  platform::setControllerState(0);
  const nickFormStep released = form.handleInput(platform::readPadFrame());
  return held != nickFormStep::editing ? held : released;
}

std::string promptLine(const loginForm& form, size_t index) {
  size_t at = 0;
  for (const textLine& line : form.fields().promptLayout.lines) {
    if (at++ != index) continue;
    std::string text;
    for (const textRun& run : line.runs) text += toNarrow(run.text);
    return text;
  }
  return "";
}

uint32_t promptLineColour(const loginForm& form, size_t index) {
  auto line = form.fields().promptLayout.lines.begin();
  std::advance(line, static_cast<long>(index));
  return line->runs.empty() ? 0 : line->runs.front().colour;
}

TEST(loginFormScreen, select_opens_a_choice_whose_rows_switch_between_registering_and_logging_in_or_leave) {
  struct row {
    const char* what;
    nickFormMode startMode;
    std::initializer_list<uint32_t> presses;
    nickFormMode mode;
    nickFormStep last;
    bool choosing;  // the choice is still open (also when it was left: the form goes with it)
  };
  using m = nickFormMode;
  using s = nickFormStep;
  const row rows[] = {
      {"select alone opens the choice", m::registerNick, {held::select}, m::registerNick, s::editing, true},
      {"select again closes it unchanged", m::registerNick, {held::select, held::select}, m::registerNick, s::editing, false},
      {"the row offered first is the other way in", m::registerNick, {held::select, held::cross}, m::logIn, s::editing, false},
      {"from the log-in form it is registering", m::logIn, {held::select, held::cross}, m::registerNick, s::editing, false},
      {"start takes a row", m::registerNick, {held::select, held::start}, m::logIn, s::editing, false},
      {"Return takes a row", m::registerNick, {held::select, returnKey}, m::logIn, s::editing, false},
      {"up goes to registering", m::registerNick, {held::select, held::up, held::cross}, m::registerNick, s::editing, false},
      {"down goes to quit", m::registerNick, {held::select, held::down, held::cross}, m::registerNick, s::left, true},
      {"up from the first row wraps to quit", m::logIn, {held::select, held::up, held::cross}, m::logIn, s::left, true},
      {"down past quit wraps to registering", m::logIn, {held::select, held::down, held::down, held::down, held::cross},
       m::registerNick, s::editing, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    screenFixture screen(true);
    loginForm form(screen.windows, *screen.inputKit, "127.0.0.9", r.startMode);
    form.show();
    nickFormStep last = nickFormStep::editing;
    for (uint32_t buttons : r.presses) last = press(form, buttons);
    EXPECT_EQ(form.mode(), r.mode);
    EXPECT_EQ(last, r.last);
    EXPECT_EQ(form.choosing(), r.choosing);
    if (!r.choosing) {
      // The prompt of the mode again; the layout ends each line with a space.
      const std::string prompt = loginForm::promptText(r.mode, "127.0.0.9");
      EXPECT_EQ(promptLine(form, 0), prompt.substr(0, prompt.find('\n')) + " ");
    }
    form.hide();
  }
}

TEST(loginFormScreen, the_choice_shows_its_three_rows_with_a_mark_on_the_chosen_one) {
  screenFixture screen(true);
  loginForm form(screen.windows, *screen.inputKit, "127.0.0.9", nickFormMode::registerNick);
  form.show();
  EXPECT_NE(form.keyHint().find("SELECT: menu"), std::string::npos) << form.keyHint();
  press(form, held::select);
  EXPECT_EQ(form.keyHint(), "UP/DOWN: choose · CROSS/START: take · SELECT: back");
  EXPECT_EQ(promptLine(form, 0), "Register a new nick ");
  EXPECT_EQ(promptLine(form, 1), "> Log in to a nick you have ");
  EXPECT_EQ(promptLine(form, 2), "Quit ");
  EXPECT_NE(promptLineColour(form, 1), promptLineColour(form, 0));
  screen.snapshot("login-form-choice");
  form.hide();
}

TEST(loginFormScreen, after_a_refusal_the_nick_is_kept_the_reason_is_red_and_a_wrong_password_has_the_focus) {
  struct row {
    loginRefusal refusal;
    nickFormMode mode;
    const char* reason;
    const char* hint;
  };
  const row rows[] = {
      {loginRefusal::wrongPassword, nickFormMode::logIn, "The gateway refused the password for nick mm",
       "Type the password again, or SELECT: menu"},
      {loginRefusal::nickNotRegistered, nickFormMode::logIn, "The nick mm is not registered on the gateway",
       "Fix the nick, or SELECT: menu to register"},
      {loginRefusal::nickTaken, nickFormMode::registerNick, "The nick mm is already registered on the gateway",
       "Type another nick, or SELECT: menu"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.reason);
    screenFixture screen(true);
    loginForm form(screen.windows, *screen.inputKit, "127.0.0.9", r.mode);
    form.showRefusal("mm", r.refusal);
    form.show();
    const bool wrongPassword = r.refusal == loginRefusal::wrongPassword;
    EXPECT_EQ(form.fields().focus, wrongPassword ? 1 : 0);
    EXPECT_EQ(form.fields().passwordField->shown, wrongPassword);
    EXPECT_EQ(form.fields().userField->shown, !wrongPassword) << "one field has the focus, and only its cursor shows";
    EXPECT_EQ(form.nick(), "mm");
    EXPECT_EQ(form.password(), "");
    // The reason may wrap; its lines are red, the hint after it is not.
    std::string reason;
    size_t line = 0;
    for (; promptLineColour(form, line) == bitlbee::red; ++line) reason += promptLine(form, line);
    EXPECT_EQ(reason, std::string(r.reason) + " ") << "wrapped at the width of the prompt";
    EXPECT_EQ(promptLine(form, line), std::string(r.hint) + " ");
    if (r.refusal == loginRefusal::wrongPassword) screen.snapshot("login-form-refused");

    // Typing the password and Enter submits the kept nick with it (from the nick, Enter moves on first).
    if (!wrongPassword) {
      EXPECT_EQ(press(form, held::down), nickFormStep::editing);
    }
    EXPECT_EQ(form.fields().focus, 1);
    EXPECT_EQ(press(form, held::circle), nickFormStep::editing);  // 'n' on the grid keyboard's centre cell
    EXPECT_EQ(press(form, held::down), nickFormStep::submitted);
    EXPECT_EQ(form.nick(), "mm");
    EXPECT_EQ(form.password(), "n");
    form.hide();
  }
}

}  // namespace
