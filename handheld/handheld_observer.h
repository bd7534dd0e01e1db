#pragma once

// What the handheld tells a listener of its own accord: the moments a program that drives the
// handheld from outside (the replay's scripted pad) needs to know exactly, rather than guess
// from the platform's calls.

namespace kiv::handheld {

class HandheldObserver {
 public:
  // The pad is about to be sampled: the time that the sampling lets pass has passed, and no
  // key has been asked yet, so keys held from this moment are the ones it sees.
  virtual void PadSampling() {}

 protected:
  ~HandheldObserver() = default;
};

}  // namespace kiv::handheld
