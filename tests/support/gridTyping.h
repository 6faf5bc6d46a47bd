// Controller-script lines that type lower-case words on the grid keyboard, for the host runs.
#pragma once

#include <string>
#include <string_view>

// The grid keyboard's letter cells as the stick picks them (row 0 up, column 0 left), each with
// its characters for triangle, square, cross and circle.
inline std::string gridTyping(std::string_view word) {
  static const char* const cells[3][3] = {{",abc", ".def", "!ghi"}, {"-jkl", "'m n", "?opq"}, {"(rst", ":uvw", ")xyz"}};
  static const char* const axis[3] = {"-32768", "0", "32767"};
  static const char* const buttons[4] = {"triangle", "square", "cross", "circle"};
  std::string script;
  for (char c : word) {
    bool found = false;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        const std::string_view cell = cells[row][column];
        const size_t button = cell.find(c);
        if (button == std::string_view::npos || c == '\b' || found) continue;
        found = true;
        const std::string stick = std::string("x=") + axis[column] + " y=" + axis[row];
        // The stick in its cell for a frame, the button with it, then released.
        script += "1 " + stick + "\n1 " + stick + " " + buttons[button] + "\n1 " + stick + "\n";
      }
    }
    // A character the grid's letters lack makes the script malformed: the host refuses it whole.
    if (!found) script += "not-on-the-letter-grid\n";
  }
  return script + "1\n";
}
