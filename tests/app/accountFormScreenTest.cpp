// The account forms on the wired screen: waiting for cross to be released, Enter on empty fields,
// submit and cancel of an IM form, the registration form's select, and the masked password.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "text/textConversions.h"
#include "platform/controller.h"
#include "tests/support/screenFixture.h"
#include "tests/support/traceCapture.h"
#include "ui/accountForm.h"
#include "ui/mainMenu.h"

namespace {

// Opens the form of the menu row, leaving the activating cross held.
accountForm* openFormHoldingCross(screenFixture& screen, int row) {
  // Select brings up the menu, so the row can be set on it directly before a frame with cross held
  // activates that row. Cross is never let go here, which leaves the new form waiting for its
  // release.
  screen.press(held::select);
  screen.menu->selected = row;
  screen.frame(held::cross);
  return screen.openForm();
}

// The extra empty frame lets go of the activating cross. That clears the form's waitRelease, as
// the first test checks, so presses made later in a test type at once.
accountForm* openForm(screenFixture& screen, int row) {
  accountForm* form = openFormHoldingCross(screen, row);
  screen.frame(0);
  return form;
}

TEST(accountFormScreen, the_held_cross_that_opened_the_form_types_nothing_until_released) {
  screenFixture screen;
  // Cross with the stick up-left types 'b' on the grid keyboard.
  screen.press(held::select);
  screen.menu->selected = 0;
  // Cross with both stick axes at stickLow is the combination that types 'b', so any press leaking
  // through from the activation would show up as a 'b' in the user field.
  screen.frame(held::cross, stickLow, stickLow);
  accountForm* form = screen.openForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->waitRelease);
  // Five more frames with exactly the same buttons and stick still held: none of them may type,
  // and the form must still be waiting.
  for (int i = 0; i < 5; ++i) screen.frame(held::cross, stickLow, stickLow);
  EXPECT_TRUE(form->userField->getText().empty());
  EXPECT_TRUE(form->waitRelease);
  // A frame with no buttons clears the wait even though the stick is still off-centre; only the
  // buttons count as the release.
  screen.frame(0, stickLow, stickLow);
  EXPECT_FALSE(form->waitRelease);
  // A fresh press of the same buttons does type.
  screen.press(held::cross, stickLow, stickLow);
  EXPECT_EQ(toNarrow(form->userField->getText()), "b");
}

TEST(accountFormScreen, enter_on_an_empty_field_does_nothing_and_a_filled_form_adds_the_account) {
  screenFixture screen;
  // Menu row 2 opens the form whose account record names "MSN", as the last check of this test
  // shows.
  accountForm* form = openForm(screen, 2);
  ASSERT_NE(form, nullptr);
  screen.press(held::down);  // Enter on the empty user name
  EXPECT_EQ(form->focus, 0);
  // Index 3 is where the screen stays while a form is open, so an unchanged index shows the
  // refused Enter neither submitted nor closed the form.
  EXPECT_EQ(screen.currentIndex(), 3);

  screen.press(held::square);  // 'm'
  screen.press(held::down);
  ASSERT_EQ(form->focus, 1);
  // Enter on a filled user name moves the focus to the password, and only the focused field is
  // shown.
  EXPECT_TRUE(form->passwordField->shown);
  EXPECT_FALSE(form->userField->shown);

  screen.press(held::down);  // Enter on the empty password
  EXPECT_EQ(form->focus, 1);
  EXPECT_EQ(screen.currentIndex(), 3);
  // Enter on the empty password is refused before anything reaches the gateway, so the account
  // list stays empty.
  EXPECT_TRUE(screen.gateway.accounts().empty());

  screen.press(held::circle);  // 'n'
  screen.press(held::square);  // 'm'
  // The password field draws masked, but getText still returns the characters exactly as they were
  // typed.
  EXPECT_EQ(toNarrow(form->passwordField->getText()), "nm") << "the text is kept as typed";
  screen.snapshot("form-password");
  screen.press(held::down);
  EXPECT_EQ(screen.currentIndex(), 0) << "the menu closes with the form: the contacts show";
  EXPECT_EQ(screen.openForm(), nullptr);
  ASSERT_EQ(screen.gateway.accounts().size(), 1u);
  // The record holds the status known, the protocol of menu row 2 and the typed user name; the
  // typed password "nm" is not one of its three fields.
  EXPECT_EQ(screen.gateway.accounts()[0], (accountRecord{accountStatus::known, "MSN", "m"}));
}

TEST(accountFormScreen, start_in_the_password_field_goes_back_to_the_user_field) {
  screenFixture screen;
  accountForm* form = openForm(screen, 1);
  // In the user field Start neither moves the focus nor leaves the form, which stays at index 3.
  screen.press(held::start);  // keyStart in the user field: nothing
  EXPECT_EQ(form->focus, 0);
  EXPECT_EQ(screen.currentIndex(), 3);
  screen.press(held::square);
  screen.press(held::down);
  ASSERT_EQ(form->focus, 1);
  // From the password field Start moves the focus back to the user field and swaps which of the
  // two fields is shown.
  screen.press(held::start);
  EXPECT_EQ(form->focus, 0);
  EXPECT_TRUE(form->userField->shown);
  EXPECT_FALSE(form->passwordField->shown);
}

TEST(accountFormScreen, select_leaves_an_im_form_from_either_field_without_adding_the_account) {
  // Each case builds a fresh fixture, so leaving from the user field and leaving from the password
  // field are checked independently; menu row 4 opens an IM form.
  for (bool inPassword : {false, true}) {
    SCOPED_TRACE(inPassword ? "in the password field" : "in the user field");
    screenFixture screen;
    accountForm* form = openForm(screen, 4);
    screen.press(held::square);
    if (inPassword) {
      screen.press(held::down);
      screen.press(held::square);
      ASSERT_EQ(form->focus, 1);
    }
    screen.press(held::select);
    // Leaving by select goes back to index 2, not to the contacts at 0 as a successful submit
    // does, and adds no account.
    EXPECT_EQ(screen.currentIndex(), 2);
    EXPECT_EQ(screen.openForm(), nullptr);
    EXPECT_TRUE(screen.gateway.accounts().empty());
  }
}

// The gateway nick form as the first-run loop drives it: outside the window list, with only the
// contacts box and the chat input in it; its owner takes each frame's step.
class registrationDriver {
 public:
  // The form is built with the first-run prompt and shown at once on construction, without any
  // window switch bringing it up.
  registrationDriver(windowManager& windows, textInputKit& kit)
      : form(windows, kit, fromUtf8("No bitlbee account found, Lets create one.")) {
    form.show();
  }
  // Destruction removes the form from the render list, so a later redraw does not reach a form
  // that no longer exists.
  ~registrationDriver() { removeFromRenderList(&form); }
  // Each press is a tap of two steps: one frame with the buttons held, then one with none. The
  // result of the first step is returned unless it is editing, in which case the release frame's
  // result is returned, so an outcome reported on either frame reaches the caller.
  formStep press(uint32_t buttons) {
    platform::setControllerState(buttons);
    const formStep result = form.step(platform::readPadFrame());
    platform::setControllerState(0);
    const formStep released = form.step(platform::readPadFrame());
    return result != formStep::editing ? result : released;
  }
  accountForm form;
};

TEST(accountFormScreen, on_the_nick_form_select_is_told_to_the_owner_from_either_field_and_keeps_the_focus) {
  // The fixture built with true holds only two windows, the contacts box and the chat input, so
  // the nick form is outside the window list as the driver expects.
  screenFixture screen(true);
  ASSERT_EQ(screen.windows.count(), 2);
  registrationDriver driver(screen.windows, *screen.inputKit);
  accountForm& form = driver.form;
  EXPECT_EQ(driver.press(0), formStep::editing);
  // Unlike the IM forms, select here only reports left to the owner; the form stays open and keeps
  // its focus.
  EXPECT_EQ(driver.press(held::select), formStep::left) << "select with an empty nick";
  EXPECT_EQ(form.focus, 0);
  EXPECT_EQ(driver.press(held::square), formStep::editing);
  EXPECT_EQ(driver.press(held::down), formStep::editing);
  ASSERT_EQ(form.focus, 1);
  EXPECT_EQ(driver.press(held::select), formStep::left) << "select in the password field";
  EXPECT_EQ(form.focus, 1);
  EXPECT_EQ(driver.press(held::down), formStep::editing) << "Enter on an empty password";
  EXPECT_EQ(driver.press(held::circle), formStep::editing);
  // With a nick and a password filled in, Enter reports submitted, and both typed texts stay
  // readable in the fields.
  EXPECT_EQ(driver.press(held::down), formStep::submitted) << "submitted";
  EXPECT_EQ(toNarrow(form.userField->getText()), "m");
  EXPECT_EQ(toNarrow(form.passwordField->getText()), "n");
  // Submitting the nick form only reports to its owner; the gateway's account list gets nothing.
  EXPECT_TRUE(screen.gateway.accounts().empty()) << "registration adds no IM account";
}

// Types one key into a field the way its form does: a frame with the buttons, a frame without.
void typeInto(formField& field, uint32_t buttons) {
  platform::setControllerState(buttons);
  field.handleInput(platform::readPadFrame());
  // The second frame also leaves the controller state at zero for whatever reads the pad next.
  platform::setControllerState(0);
  field.handleInput(platform::readPadFrame());
}

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
  // Surfaces of different width, height or bytes per pixel count as different without any pixel
  // compare.
  if (a->w != b->w || a->h != b->h || a->format->BytesPerPixel != b->format->BytesPerPixel) return false;
  // Only the visible bytes of each row are compared: width times bytes per pixel. For example, 100
  // pixels at 4 bytes gives 400 bytes per row, whatever the pitch. Rows are reached through each
  // surface's own pitch, since padding after the row can differ between surfaces.
  const size_t rowBytes = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
  for (int y = 0; y < a->h; ++y) {
    const auto* rowA = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const auto* rowB = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    if (std::memcmp(rowA, rowB, rowBytes) != 0) return false;
  }
  return true;
}

TEST(accountFormScreen, the_xmpp_form_has_an_optional_server_field_submitted_by_enter_even_when_empty) {
  screenFixture screen;
  // Menu row 5 opens the XMPP form, the only one here with a third, server, field.
  accountForm* form = openForm(screen, 5);
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->serverField, nullptr);
  EXPECT_TRUE(form->passwordField->isMasked());
  // The server field draws its text plainly; only the password is masked.
  EXPECT_FALSE(form->serverField->isMasked());
  screen.press(held::square);  // 'm'
  screen.press(held::down);
  screen.press(held::circle);  // 'n'
  screen.press(held::down);
  ASSERT_EQ(form->focus, 2);
  EXPECT_TRUE(form->serverField->shown);
  EXPECT_FALSE(form->passwordField->shown);
  screen.snapshot("form-xmpp-server");
  // Start jumps from the server field straight back to the first field, and the texts typed so far
  // are kept.
  screen.press(held::start);  // back to the first field, the typed texts kept
  EXPECT_EQ(form->focus, 0);
  // Two Enters on the filled user and password fields walk the focus back down to the server
  // field.
  screen.press(held::down);
  screen.press(held::down);
  ASSERT_EQ(form->focus, 2);
  // Enter on the empty server submits; "m" is no XMPP address, so nothing is added, the status
  // text says so in red, and the form stays with what was typed, its address field focused.
  screen.press(held::down);
  EXPECT_EQ(screen.currentIndex(), 3) << "the refused form stays";
  ASSERT_EQ(screen.openForm(), form);
  // A refused form moves the focus back to the address field, keeping what was typed in both
  // fields.
  EXPECT_EQ(form->focus, 0);
  EXPECT_EQ(form->userField->getText(), U"m");
  EXPECT_EQ(form->passwordField->getText(), U"n");
  ASSERT_FALSE(form->promptLayout.lines.front().runs.empty());
  EXPECT_EQ(form->promptLayout.lines.front().runs[0].colour, 0xC00000FFu) << "the prompt says why in red";
  EXPECT_TRUE(screen.gateway.accounts().empty());
  // std::prev by two from the end picks the line before the last of the status text; the refusal
  // is expected there, coloured in the gateway's red.
  const textLine& said = *std::prev(screen.gateway.statusText().lines.end(), 2);
  ASSERT_FALSE(said.runs.empty());
  EXPECT_EQ(said.runs[0].colour, bitlbee::red);
}

TEST(accountFormScreen, the_address_field_offers_the_at_sign_then_domains_and_the_password_field_offers_nothing) {
  screenFixture screen;
  accountForm* form = openForm(screen, 5);
  ASSERT_NE(form, nullptr);
  // An empty address field offers nothing. Once one character is typed, the only offer is the at
  // sign, and once that is taken, the offers are the three domains in order.
  EXPECT_TRUE(form->userField->offers().empty());
  screen.press(held::square);  // 'm'
  EXPECT_EQ(form->userField->offers(), std::vector<std::string>{"@"});
  screen.press(held::r);  // R tapped alone takes the first offer
  EXPECT_EQ(toNarrow(form->userField->getText()), "m@");
  EXPECT_EQ(form->userField->offers(), (std::vector<std::string>{"gmail.com", "jabber.org", "outlook.com"}));
  screen.snapshot("form-xmpp-address");
  // R with left takes the second offer, jabber.org, and puts it after the "@" already typed.
  screen.press(held::r | held::left);  // the second
  EXPECT_EQ(toNarrow(form->userField->getText()), "m@jabber.org");
  screen.press(held::down);
  ASSERT_EQ(form->focus, 1);
  screen.press(held::square);
  EXPECT_EQ(toNarrow(form->passwordField->getText()), "m");
  // The password field never offers completions, even with text in it.
  EXPECT_TRUE(form->passwordField->offers().empty());
  screen.snapshot("form-xmpp-password");
}

TEST(accountFormScreen, select_in_the_xmpp_server_field_leaves_without_adding) {
  screenFixture screen;
  accountForm* form = openForm(screen, 5);
  ASSERT_NE(form, nullptr);
  screen.press(held::square);
  screen.press(held::down);
  screen.press(held::circle);
  screen.press(held::down);
  ASSERT_EQ(form->focus, 2);
  screen.press(held::select);
  EXPECT_EQ(screen.currentIndex(), 2);
  EXPECT_EQ(screen.openForm(), nullptr);
  EXPECT_TRUE(screen.gateway.accounts().empty());
  // Every status line must have no runs: leaving by select submitted nothing, so neither a refusal
  // nor a confirmation was written.
  for (const textLine& line : screen.gateway.statusText().lines) {
    EXPECT_TRUE(line.runs.empty()) << "nothing was submitted, so nothing was said";
  }
}

TEST(accountFormScreen, the_password_is_drawn_as_one_star_per_character_and_kept_as_typed) {
  screenFixture screen;
  accountForm* form = openForm(screen, 0);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->passwordField->isMasked());
  EXPECT_FALSE(form->userField->isMasked());

  windowManager& windows = screen.windows;
  textInputKit& kit = *screen.inputKit;
  // All four fields share one size and position so that their surfaces can be compared pixel for
  // pixel.
  formField maskedM(windows, kit, 61, 223), maskedN(windows, kit, 61, 223), plainM(windows, kit, 61, 223),
      plainN(windows, kit, 61, 223);
  maskedM.setMasked(true);
  maskedN.setMasked(true);
  typeInto(maskedM, held::square);  // 'm'
  typeInto(maskedN, held::circle);  // 'n'
  typeInto(plainM, held::square);
  typeInto(plainN, held::circle);
  for (formField* field : {&maskedM, &maskedN, &plainM, &plainN}) field->draw();

  EXPECT_EQ(toNarrow(maskedM.getText()), "m");
  EXPECT_EQ(toNarrow(maskedN.getText()), "n");
  // This is an assert because, if plain 'm' and 'n' drew the same, the masked comparison that
  // follows would prove nothing.
  ASSERT_FALSE(samePixels(plainM.surface, plainN.surface)) << "the two letters must look different";
  EXPECT_TRUE(samePixels(maskedM.surface, maskedN.surface)) << "a masked field must not show which letter";
  EXPECT_FALSE(samePixels(maskedM.surface, plainM.surface)) << "a masked field must not show the letter";
  // The cursor counts typed characters, so one letter puts it at 1 whether or not the field is
  // masked.
  EXPECT_EQ(maskedM.cursorPosition(), 1);
}

}  // namespace
