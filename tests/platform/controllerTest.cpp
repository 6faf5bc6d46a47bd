// The controller sources: script reading and stepping, the desktop key map, and PNG screenshots.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/controller.h"
#include "platform/controllerScript.h"
#include "platform/frameWake.h"
#include "platform/keyboardMap.h"
#include "platform/screenshot.h"
#include "tests/support/screenKit.h"

namespace {

using platform::controllerScript;

// The folder name carries the process id, so separate test processes do not share files.
// create_directories leaves an existing folder alone, so every call returns the same path.
std::filesystem::path testFolder() {
  const auto folder = std::filesystem::temp_directory_path() / ("wembo-controller-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

// Written in binary, so carriage returns and other raw bytes in a script reach the file unchanged.
std::string writeFile(const std::string& name, const std::string& text) {
  const auto path = testFolder() / name;
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// Reads the whole file as bytes; used to check whether a file was overwritten.
std::string textOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Steps through a script and describes every frame: "cross", "shot a.png | down", "quit".
std::vector<std::string> run(controllerScript& script, int frames) {
  // Each frame becomes one string: every shot taken before it followed by " | ", then "quit" or
  // the held input as describeInput names it.
  std::vector<std::string> seen;
  for (int i = 0; i < frames; ++i) {
    controllerScript::frame f = script.advance();
    std::string text;
    for (const std::string& shot : f.shots) text += "shot " + shot + " | ";
    text += f.quit ? "quit" : platform::describeInput(f.input);
    seen.push_back(text);
  }
  return seen;
}


// "2 down" gives two frames and a bare "1" one empty frame. The shot line adds no frame but is
// reported with the next one. After quit, every frame keeps reporting quit, so "3 up" never shows.
TEST(controllerScript, frames_hold_their_buttons_and_stick_for_their_count_and_shots_come_between_them) {
  controllerScript script;
  std::string error;
  ASSERT_TRUE(script.parse("# a comment\n2 down\n\n1   # nothing held\nshot first.png\n"
                           "1 cross l x=-32768 y=32767\nquit\n3 up\n",
                           &error))
      << error;
  EXPECT_EQ(run(script, 6), (std::vector<std::string>{"down", "down", "", "shot first.png | cross l stick -32768 32767",
                                                      "quit", "quit"}));
}

// Tabs, vertical tabs and form feeds separate words like spaces. A line of blanks and a carriage
// return counts as empty, and the last line need not end in a newline.
TEST(controllerScript, words_are_split_at_any_blank_and_lines_may_end_in_carriage_returns) {
  controllerScript script;
  std::string error;
  ASSERT_TRUE(script.parse("\t2\tdown\r\n1 \v cross\fl\r\n \f\r\nshot a.png\r", &error)) << error;
  EXPECT_EQ(run(script, 4), (std::vector<std::string>{"down", "down", "cross l", "shot a.png | quit"}));
}

// Running out of steps behaves like quit; a trailing shot is reported with that quit frame. An
// empty script quits on its first frame.
TEST(controllerScript, the_end_of_the_steps_asks_to_quit) {
  controllerScript script;
  ASSERT_TRUE(script.parse("1 start\nshot last.png", nullptr));
  EXPECT_EQ(run(script, 3), (std::vector<std::string>{"start", "shot last.png | quit", "quit"}));
  controllerScript empty;
  ASSERT_TRUE(empty.parse("", nullptr));
  EXPECT_EQ(run(empty, 1), (std::vector<std::string>{"quit"}));
}

// staying turns true only once the previous step's frames are used up and the stay line is
// reached. From then on every frame is empty, never quit, and finished stays false.
TEST(controllerScript, stay_holds_nothing_for_good_without_counting_frames_and_ends_the_script) {
  controllerScript script;
  std::string error;
  ASSERT_TRUE(script.parse("1 down\nshot at-stay.png\nstay # and go on\n", &error)) << error;
  EXPECT_FALSE(script.staying());
  EXPECT_EQ(run(script, 1), (std::vector<std::string>{"down"}));
  EXPECT_FALSE(script.staying()) << "the frames of a hold step are still counted";
  EXPECT_EQ(run(script, 4), (std::vector<std::string>{"shot at-stay.png | ", "", "", ""}));
  EXPECT_TRUE(script.staying());
  EXPECT_FALSE(script.finished());
}

TEST(controllerScript, a_malformed_line_is_refused_with_its_number_and_nothing_is_kept) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"1 down\n2 jump\n", "line 2: unknown button 'jump'"},
      {"0 down\n", "line 1: expected a frame count (1 to 1000000), shot or quit, got '0'"},
      {"1000001\n", "line 1: expected a frame count (1 to 1000000), shot or quit, got '1000001'"},
      {"-3 up\n", "line 1: expected a frame count (1 to 1000000), shot or quit, got '-3'"},
      {"1 x=40000\n", "line 1: stick position must be -32768 to 32767: 'x=40000'"},
      {"1 x=12abc\n", "line 1: stick position must be -32768 to 32767: 'x=12abc'"},
      {"shot ../escape.png\n", "line 1: shot needs a plain file name ending in .png (letters, digits, . _ -)"},
      {"shot /tmp/a.png\n", "line 1: shot needs a plain file name ending in .png (letters, digits, . _ -)"},
      {"shot picture.bmp\n", "line 1: shot needs a plain file name ending in .png (letters, digits, . _ -)"},
      {"shot\n", "line 1: shot needs a plain file name ending in .png (letters, digits, . _ -)"},
      {"shot a.png b.png\n", "line 1: shot takes one file name"},
      {"quit now\n", "line 1: quit takes nothing after it"},
      {"stay now\n", "line 1: stay takes nothing after it"},
      {"stay\n1 down\n", "line 2: nothing can follow stay"},
      {"stay\n# a comment\nshot a.png\n", "line 3: nothing can follow stay"},
      {"\x01\xff\xfe garbage\n", "line 1: expected a frame count (1 to 1000000), shot or quit, got '\x01\xff\xfe'"},
      {"1 down\n\n\v\t\r\n2 jump", "line 4: unknown button 'jump'"},
      {"1\tdown\x0e\n", "line 1: unknown button 'down\x0e'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    controllerScript script;
    std::string error;
    EXPECT_FALSE(script.parse(c.text, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(script.finished());
  }
}

TEST(controller, a_frame_is_busy_while_input_is_held_or_changes_or_a_script_counts_frames_and_idle_otherwise) {
  // Starts with no quit request, no state set by a test and no script, so nothing left by earlier
  // tests marks frames busy.
  platform::resetQuitRequest();
  platform::clearControllerState();
  platform::stopControllerScript();
  std::string error;
  ASSERT_TRUE(platform::useControllerScript(writeFile("stay.txt", "2\n1 down\n1\nstay\n"), &error)) << error;
  std::vector<bool> busy;
  for (int i = 0; i < 7; ++i) {
    // Frame marks are cleared before each frame, so frameIsBusy reports only what that one frame
    // did.
    platform::forgetFrameMarks();
    platform::controllerFrame();
    busy.push_back(platform::frameIsBusy());
  }
  // Two empty frames counted, down held, its release, then the stay: nothing counted or held.
  EXPECT_EQ(busy, (std::vector<bool>{true, true, true, true, false, false, false}));
  EXPECT_FALSE(platform::quitRequested()) << "a staying script does not end the run";
  // Even a state of 0 set through setControllerState marks the frame busy, as the message below
  // says.
  platform::setControllerState(0);
  platform::forgetFrameMarks();
  platform::controllerFrame();
  EXPECT_TRUE(platform::frameIsBusy()) << "a test's controller state keeps the pace";
  platform::clearControllerState();
  platform::stopControllerScript();
  platform::forgetFrameMarks();
  platform::controllerFrame();
  EXPECT_FALSE(platform::frameIsBusy()) << "nothing held, no script";
  platform::forgetFrameMarks();
}

TEST(controller, a_script_file_drives_the_buttons_frame_by_frame_and_bad_files_are_refused) {
  platform::resetQuitRequest();
  std::string error;
  // A missing file and a file one byte over maxBytes are both refused, with a message naming the
  // cause.
  EXPECT_FALSE(platform::useControllerScript((testFolder() / "absent.txt").string(), &error));
  EXPECT_NE(error.find("cannot open the controller script"), std::string::npos) << error;
  EXPECT_FALSE(platform::useControllerScript(writeFile("big.txt", std::string(controllerScript::maxBytes + 1, '\n')),
                                             &error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;

  ASSERT_TRUE(platform::useControllerScript(writeFile("two.txt", "2 circle y=-32768\n1 r\n"), &error)) << error;
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    platform::controllerFrame();
    const padFrame pad = platform::readPadFrame();
    // Each frame is recorded as the circle and r held flags, then stick y, then " quit" once
    // asked. That gives two frames of circle at y = -32768, one of r with y back at 0, then the
    // script's end asks to quit.
    seen.push_back(std::to_string(pad.held(padButton::circle)) + std::to_string(pad.held(padButton::r)) + " " +
                   std::to_string(pad.stickY()) + (platform::quitRequested() ? " quit" : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"10 -32768", "10 -32768", "01 0", "00 0 quit"}));
  // The script is stopped and the quit request cleared so the following tests start without them.
  platform::stopControllerScript();
  platform::resetQuitRequest();
}

// SDL throws away every queued event when the program first asks for window system events: a
// close request or a key that came while the program was still starting must not go with them.
TEST(controller, a_close_request_and_a_key_queued_before_the_first_frame_are_seen_by_it) {
  // SDL video is started with a small window, so the pushed events go through the queue
  // controllerFrame reads.
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_NE(SDL_SetVideoMode(16, 16, 32, 0), nullptr) << SDL_GetError();
  platform::resetQuitRequest();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_k;  // cross
  ASSERT_EQ(SDL_PushEvent(&key), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 0);
  // One frame must see both events pushed before it: the quit request and k held as cross.
  platform::controllerFrame();
  EXPECT_TRUE(platform::quitRequested());
  EXPECT_TRUE(platform::readPadFrame().held(padButton::cross));
  platform::resetQuitRequest();
  // The key is released and one more frame reads the release.
  SDL_Event up = key;
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  SDL_PushEvent(&up);
  platform::controllerFrame();
  SDL_Quit();
}

// F12 numbers its shots past whatever the folder holds: an earlier shot is never overwritten, and a
// link planted under the next name is passed over, not written through.
TEST(controller, f12_writes_a_new_numbered_shot_past_earlier_files_and_planted_links) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  ASSERT_NE(SDL_SetVideoMode(16, 16, 32, 0), nullptr) << SDL_GetError();
  // The folder is rebuilt empty and then seeded: wembo-1.png as an earlier shot, wembo-2.png a
  // link to an existing file, and wembo-3.png a link to a missing one.
  const std::filesystem::path folder = testFolder() / "f12";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "wembo-1.png") << "an earlier shot";
  std::ofstream(folder / "victim") << "not to be written";
  std::filesystem::create_symlink(folder / "victim", folder / "wembo-2.png");
  std::filesystem::create_symlink(folder / "nowhere", folder / "wembo-3.png");
  platform::setScreenshotFolder(folder.string());
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_F12;
  // Two F12 presses, one per frame, must give wembo-4.png and wembo-5.png, since numbers 1 to 3
  // are taken, links included.
  for (int press = 0; press < 2; ++press) {
    ASSERT_EQ(SDL_PushEvent(&key), 0);
    platform::controllerFrame();
  }
  platform::setScreenshotFolder("");
  SDL_Quit();
  EXPECT_EQ(textOf((folder / "wembo-1.png").string()), "an earlier shot");
  EXPECT_EQ(textOf((folder / "victim").string()), "not to be written");
  EXPECT_FALSE(std::filesystem::exists(folder / "nowhere")) << "a dangling link must not create its target";
  for (const char* name : {"wembo-4.png", "wembo-5.png"}) {
    // symlink_status does not follow links, so this checks that each new name is itself a regular
    // file. The width of 16 matches the 16x16 window.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / name))) << name;
    SDL_Surface* shot = IMG_Load((folder / name).string().c_str());
    ASSERT_NE(shot, nullptr) << name;
    EXPECT_EQ(shot->w, 16);
    SDL_FreeSurface(shot);
  }
  // Exactly two shots were written: no sixth name exists.
  EXPECT_FALSE(std::filesystem::exists(folder / "wembo-6.png"));
}

TEST(screenshot, a_named_shot_replaces_a_plain_file_but_never_writes_through_a_link) {
  SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 3, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(image, nullptr);
  const std::filesystem::path folder = testFolder() / "named";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "victim") << "not to be written";
  std::filesystem::create_symlink(folder / "victim", folder / "linked.png");
  std::ofstream(folder / "plain.png") << "an older shot";
  std::string error;
  // writePng refuses a path that is a symbolic link, says "symbolic link" in its message and
  // leaves the target as it was. An ordinary existing file at the path is replaced.
  EXPECT_FALSE(platform::writePng(image, (folder / "linked.png").string(), &error));
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  EXPECT_EQ(textOf((folder / "victim").string()), "not to be written");
  EXPECT_TRUE(platform::writePng(image, (folder / "plain.png").string(), &error)) << error;
  EXPECT_NE(textOf((folder / "plain.png").string()), "an older shot");
  SDL_FreeSurface(image);
}

TEST(keyboardMap, keys_map_to_console_buttons_and_a_tap_within_one_frame_still_counts_once) {
  platform::keyboardMap keys;
  // keyDown reports whether the key maps to a button: k does, F1 does not.
  EXPECT_TRUE(keys.keyDown(SDLK_k));
  EXPECT_FALSE(keys.keyDown(SDLK_F1));
  EXPECT_EQ(platform::describeInput(keys.frame()), "cross");
  EXPECT_EQ(platform::describeInput(keys.frame()), "cross") << "still held";
  keys.keyUp(SDLK_k);
  EXPECT_EQ(platform::describeInput(keys.frame()), "");

  keys.keyDown(SDLK_DOWN);
  keys.keyUp(SDLK_DOWN);
  // frame reports buttons held now plus any pressed and released since the previous frame, so a
  // tap within one frame shows once and is gone on the next.
  EXPECT_EQ(platform::describeInput(keys.frame()), "down") << "a tap shorter than a frame";
  EXPECT_EQ(platform::describeInput(keys.frame()), "");

  keys.keyDown(SDLK_w);
  keys.keyDown(SDLK_a);
  keys.keyDown(SDLK_KP_ENTER);
  keys.keyDown(SDLK_BACKSPACE);
  // Four keys held together are reported at once: select, start and the stick at -32768 on both
  // axes.
  EXPECT_EQ(platform::describeInput(keys.frame()), "select start stick -32768 -32768");
  keys.keyDown(SDLK_s);
  keys.keyDown(SDLK_d);
  // Adding s and d, the opposites of w and a, brings the stick back to centre, so it is no longer
  // listed.
  EXPECT_EQ(platform::describeInput(keys.frame()), "select start") << "opposite directions cancel";
  keys.releaseAll();
  EXPECT_EQ(platform::describeInput(keys.frame()), "");

  keys.keyDown(SDLK_RETURN);
  EXPECT_EQ(platform::describeInput(keys.frame()), "enter") << "Return is Enter where text is typed, not start";
}

TEST(keyboardMap, the_help_names_a_key_for_every_button_the_program_reads_and_the_stick) {
  const std::string help = platform::keyboardMapHelp();
  for (const char* name : {"triangle", "circle", "cross", "square", "l ", "r ", "down", "left", "up", "right",
                           "select", "start", "enter", "stick", "F12"}) {
    // Each name is searched with two spaces before it, so "l " and "r " match the button entries
    // rather than letters inside other words.
    EXPECT_NE(help.find(std::string("  ") + name), std::string::npos) << name << "\n" << help;
  }
}

// The masks put red, green and blue at bits 16, 8 and 0. Fill (10, 200, 30) must read back as
// 0x0AC81E and corner (6, 4), painted (250, 0, 128), as 0xFA0080, so channel order survives the
// PNG round trip.
TEST(screenshot, a_surface_written_as_png_reads_back_with_the_same_colours) {
  SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 5, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(image, nullptr);
  SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, 10, 200, 30));
  SDL_Rect corner{6, 4, 1, 1};
  SDL_FillRect(image, &corner, SDL_MapRGB(image->format, 250, 0, 128));
  const std::string path = (testFolder() / "shot.png").string();
  std::string error;
  ASSERT_TRUE(platform::writePng(image, path, &error)) << error;
  SDL_FreeSurface(image);

  SDL_Surface* back = IMG_Load(path.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 7);
  EXPECT_EQ(back->h, 5);
  EXPECT_EQ(pixelRgb(0, 0, back), 0x0AC81Eu);
  EXPECT_EQ(pixelRgb(6, 4, back), 0xFA0080u);
  SDL_FreeSurface(back);

  // A null surface is refused, and so is a path inside a folder that does not exist; that message
  // names the path.
  EXPECT_FALSE(platform::writePng(nullptr, path, &error));
  // back is reused for a 2x2 surface with zero masks and freed after the check.
  EXPECT_FALSE(platform::writePng(back = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 32, 0, 0, 0, 0),
                                  (testFolder() / "no-folder" / "x.png").string(), &error));
  EXPECT_NE(error.find("no-folder/x.png"), std::string::npos) << error;
  SDL_FreeSurface(back);
}

}  // namespace
