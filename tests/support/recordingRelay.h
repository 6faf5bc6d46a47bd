// A relay on 127.0.0.1 between a client and a port, recording every byte the client sends: what
// crossed the socket, to check that a secret never went over it in the clear.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class recordingRelay {
 public:
  explicit recordingRelay(uint16_t targetPort);
  ~recordingRelay();
  recordingRelay(const recordingRelay&) = delete;
  recordingRelay& operator=(const recordingRelay&) = delete;

  uint16_t port() const { return listenPort; }
  // Every byte clients sent through the relay so far, connections one after the other.
  std::string clientBytes() const;

 private:
  void run();
  void relay(int client);

  uint16_t targetPort;
  uint16_t listenPort = 0;
  int listenFd = -1;
  std::atomic<bool> stopping{false};
  mutable std::mutex lock;
  std::string recorded;
  std::thread worker;
};
