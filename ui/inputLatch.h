// The one latch shared by every list window: once a navigation button acted, nothing acts again
// until up, down, cross, select and start are all released for a frame.
#pragma once

extern bool inputLatch;
