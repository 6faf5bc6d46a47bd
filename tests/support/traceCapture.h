// Captures the debug trace for the life of the object, so tests can assert the exact lines.
#pragma once

#include <string>
#include <vector>

class traceCapture {
 public:
  traceCapture();
  ~traceCapture();
  traceCapture(const traceCapture&) = delete;
  traceCapture& operator=(const traceCapture&) = delete;

  const std::vector<std::string>& lines() const { return captured; }
  bool contains(const std::string& line) const;
  void clear() { captured.clear(); }

 private:
  std::vector<std::string> captured;
};
