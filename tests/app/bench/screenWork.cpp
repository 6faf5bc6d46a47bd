// The screen work of one scenario, repeated a given number of times, with the heap it took: for
// counting instructions on the console's processor (bench/mipsInstructions.sh under qemu-mipsel),
// with only the repetitions counted (between the two calls of workMark). On the wired screens
// (SDL's dummy video driver) with 50 contacts and the first one's conversation on screen holding
// a screenful of messages; no gateway connection (the lines go to the gateway object directly).
//   bench_screenWork redraw|message|idle [REPETITIONS]
//   redraw: one full screen refresh with every window in the render list
//   message: a private message for the conversation on screen, and the refresh that shows it
//   idle: a main-loop frame in which nothing happens
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "graphics/renderList.h"
#include "platform/trace.h"
#include "tests/support/screenFixture.h"
#include "ui/conversationPane.h"
#include "ui/textArea.h"

namespace {

constexpr int contactCount = 50;

std::string contactNick(int index) {
  std::string digits = std::to_string(index);
  return "c" + std::string(3 - digits.size(), '0') + digits;
}

const char* const texts[] = {
    "you now this back ok link meeting just are send and lunch great",
    "café at 9? привет and 你好, see you there 👍",
    "thanks and weekend get sure back out call out get maybe how to sorry",
    "καλημέρα, the train is late again, sorry about the meeting today",
};

// Small blocks from the arenas and the large ones (surfaces) mapped on their own.
size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Called before and after the repetitions: bench/mipsInstructions.sh --between workMark counts
// only what runs between the two calls.
extern "C" __attribute__((noinline)) void workMark() { asm volatile(""); }

}  // namespace

int main(int argc, char** argv) {
  const std::string_view scenario = argc > 1 ? argv[1] : "redraw";
  const long repetitions = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1;
  if (scenario != "redraw" && scenario != "message" && scenario != "idle") {
    std::fprintf(stderr, "usage: %s redraw|message|idle [REPETITIONS]\n", argv[0]);
    return 2;
  }
  platform::setTraceSink([](std::string_view) {});
  const size_t heapAtStart = heapInUse();
  size_t heapPeak = 0;
  {
    screenFixture screen;
    // Each contact says something, so each is listed; the first one's conversation is opened.
    for (int i = 0; i < contactCount; ++i) screen.gateway.privateMsgCallback(contactNick(i), texts[i % 4]);
    screen.press(held::down);
    for (int i = 0; i < 30; ++i) screen.gateway.privateMsgCallback(contactNick(0), std::to_string(i) + " x");
    screen.frame(0);
    screen.frame(0);
    const size_t heapReady = heapInUse();
    textArea& area = screen.pane->area();
    int drawn = 0;
    workMark();
    for (long i = 0; i < repetitions; ++i) {
      if (scenario == "redraw") {
        area.setLayout(area.getLayout());  // the text area is drawn again
        redrawWholeScreen();               // and the whole screen with it, not only the area
        drawn += refreshScreen() ? 1 : 0;
      } else if (scenario == "message") {
        screen.gateway.privateMsgCallback(contactNick(0), texts[i % 4]);
        drawn += refreshScreen() ? 1 : 0;
      } else {
        screen.frame(0);
      }
      if (heapInUse() > heapPeak) heapPeak = heapInUse();
    }
    workMark();
    std::printf("scenario %s, repetitions %ld, screens drawn %d\n", std::string(scenario).c_str(), repetitions, drawn);
    std::printf("heap: %zu bytes with the screens, 50 contacts and the conversation ready, %zu at the peak of the "
                "repetitions\n",
                heapReady - heapAtStart, (heapPeak > heapAtStart ? heapPeak : heapReady) - heapAtStart);
  }
  platform::setTraceSink(nullptr);
  return 0;
}
