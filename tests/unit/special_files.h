#pragma once

// Entries that are no regular file, for the programs to refuse. POSIX systems only.
//
// A named pipe in a test's folder, for the programs to refuse without ever waiting on it.
// Should a reader wait on it all the same (the fault under test), a writer comes along within
// `patience` and goes again at once: the waiting reader is let go, finds the pipe empty, and
// the test fails on what the reader did next instead of hanging.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace kiv::testing {

class NamedPipe {
 public:
  explicit NamedPipe(std::filesystem::path path,
                     std::chrono::milliseconds patience = std::chrono::seconds(2));
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Whether the pipe was still there, a pipe, when asked: nothing replaced it.
  bool StillAPipe() const;
  // Whether a reader had to be let go: it had the pipe open, waiting for a writer.
  bool KeptAReaderWaiting();

 private:
  std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  bool released_ = false;
  std::thread watchdog_;
};

// A socket bound under `path`; the entry stays once the socket is closed.
void MakeSocket(const std::filesystem::path& path);

}  // namespace kiv::testing
