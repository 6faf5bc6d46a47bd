// Trace capture for tests.
#include "tests/support/traceCapture.h"

#include <algorithm>

#include "platform/trace.h"

traceCapture::traceCapture() {
  // The sink holds this, so lines arrive only while the object lives; the destructor passes
  // nullptr instead of restoring any earlier sink.
  platform::setTraceSink([this](std::string_view line) { captured.emplace_back(line); });
}

traceCapture::~traceCapture() { platform::setTraceSink(nullptr); }

bool traceCapture::contains(const std::string& line) const {
  return std::find(captured.begin(), captured.end(), line) != captured.end();
}
