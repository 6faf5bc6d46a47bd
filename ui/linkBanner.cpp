// The connection line: a one-row text area of its own layout, redrawn only when its text changes.
#include "ui/linkBanner.h"

#include "text/textConversions.h"

linkBanner::linkBanner() : textArea(columns, 1, nullptr) { setLayout(&line); }

void linkBanner::linkStateChanged(const std::string& newText) {
  if (newText == text) return;
  text = newText;
  line.clear();
  if (!text.empty()) line.addText(fromUtf8(text), colour);
  clearSurface();
}
