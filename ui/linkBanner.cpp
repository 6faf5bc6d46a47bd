// The connection line: a one-row text area of its own layout, redrawn only when its text changes.
#include "ui/linkBanner.h"

#include "text/textConversions.h"

linkBanner::linkBanner() : textArea(columns, 1, nullptr) { setLayout(&line); }

void linkBanner::linkStateChanged(const std::string& newText) {
  if (newText == text) return;
  text = newText;
  redo();
}

void linkBanner::tryNowOffered(bool offered) {
  if (offered == tryNow) return;
  tryNow = offered;
  redo();
}

void linkBanner::redo() {
  line.clear();
  if (!text.empty()) line.addText(fromUtf8(tryNow ? text + " (triangle)" : text), colour);
  clearSurface();
}
