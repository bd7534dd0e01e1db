#pragma once

// Several listeners to one run, told in the order they were added: the monitor's own (the
// journal of the player's answers, the inspector) beside a tool's. An empty list is no
// listener at all: Listener() is then null, and the run tells nobody anything.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "scenario/run_observer.h"

namespace kiv::scenario {

class RunObservers final : public RunObserver {
 public:
  void Add(RunObserver* observer) {
    if (observer != nullptr) observers_.push_back(observer);
  }
  // What the run is given: the one listener itself, this list for several, null for none.
  RunObserver* Listener() {
    if (observers_.empty()) return nullptr;
    if (observers_.size() == 1) return observers_.front();
    return this;
  }

  void PadSampling() override {
    for (auto* o : observers_) o->PadSampling();
  }
  void RunStarted(const Module1& run) override {
    for (auto* o : observers_) o->RunStarted(run);
  }
  void RunEnding(const Module1& run) override {
    for (auto* o : observers_) o->RunEnding(run);
  }
  void RunFailed(const Module1& run) override {
    for (auto* o : observers_) o->RunFailed(run);
  }
  void WaitBegan(const Module1& run, const WaitBegin& wait) override {
    for (auto* o : observers_) o->WaitBegan(run, wait);
  }
  void WaitEnded(const Module1& run, const WaitEnd& end) override {
    for (auto* o : observers_) o->WaitEnded(run, end);
  }
  void LabelEntered(const Module1& run, const LabelEntry& entry) override {
    for (auto* o : observers_) o->LabelEntered(run, entry);
  }
  void SwitchChanged(const Module1& run, int number, std::uint8_t value) override {
    for (auto* o : observers_) o->SwitchChanged(run, number, value);
  }
  void PictureShown(const Module1& run, std::string_view name) override {
    for (auto* o : observers_) o->PictureShown(run, name);
  }
  void MusicStarted(const Module1& run, std::string_view name,
                    const std::filesystem::path& file) override {
    for (auto* o : observers_) o->MusicStarted(run, name, file);
  }
  void MusicStopped(const Module1& run) override {
    for (auto* o : observers_) o->MusicStopped(run);
  }

 private:
  std::vector<RunObserver*> observers_;
};

}  // namespace kiv::scenario
