// Loopback addresses for the tests' sockets, handed out so that several test programs, of one build
// tree or of several, listen side by side without meeting, even on fixed ports such as 6667.
// An address is leased to one process at a time: the lease is a bound abstract local socket named
// after the address, which the kernel frees when the process ends, however it ends, and which is
// seen exactly where the loopback network is (one network namespace). Only 127.0.0.0/8 is ever used.
#pragma once

#include <string>

// A fresh address leased to this process until it ends (127.x.y.z, x from 100 to 227), on which
// nothing listens yet on port 6667: a new one on every call.
std::string ownLoopbackAddress();

// Holds a fixed loopback address that programs built with it share (a default gateway compiled into
// a module): waits while another process holds it, and lets it go when the holder goes.
class sharedLoopbackAddress {
 public:
  explicit sharedLoopbackAddress(const std::string& address);
  ~sharedLoopbackAddress();
  sharedLoopbackAddress(const sharedLoopbackAddress&) = delete;
  sharedLoopbackAddress& operator=(const sharedLoopbackAddress&) = delete;

  bool held() const { return lease >= 0; }

 private:
  int lease = -1;
};
