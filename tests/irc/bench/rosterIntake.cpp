// Takes in a roster of n contacts (argument; default 10,000) as the gateway sends it at login, each
// a JOIN and a MODE +v, through the parser alone, and prints the members kept and the heap they
// took. Built for the console's processor too, where bench/mipsInstructions.sh counts the
// instructions it runs (run it with 0 for the cost of everything else).
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "irc/ircParser.h"
#include "tests/irc/bench/quietListener.h"

int main(int argc, char** argv) {
  const long contacts = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
  quietListener listener;
  const size_t heapBefore = mallinfo2().uordblks;
  ircParser parser("&bitlbee", "perfuser", &listener, [](const std::string&) { return true; });
  std::string line;
  for (long i = 0; i < contacts; ++i) {
    const std::string nick = "c" + std::to_string(i);
    line = ":" + nick + "!" + nick + "@im.example JOIN :&bitlbee";
    parser.processLine(line);
    line = ":root!root@localhost MODE &bitlbee +v " + nick;
    parser.processLine(line);
  }
  std::printf("contacts %ld, members kept %zu, heap %zu bytes\n", contacts, parser.members().size(),
              mallinfo2().uordblks - heapBefore);
  return 0;
}
