#include "special_files.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace kiv::testing {

NamedPipe::NamedPipe(std::filesystem::path path, std::chrono::milliseconds patience)
    : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0666) != 0) throw std::runtime_error("cannot make " + path_.string());
  watchdog_ = std::thread([this, patience] {
    std::unique_lock lock(mutex_);
    while (!stop_.wait_for(lock, patience, [this] { return stopping_; })) {
      // A writer's opening that does not wait succeeds only while a reader has the pipe open,
      // here one blocked in its own opening: it sees a writer come and, once it has gone, the
      // end of an empty pipe.
      const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer < 0) continue;
      ::close(writer);
      released_ = true;
    }
  });
}

NamedPipe::~NamedPipe() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  watchdog_.join();
}

bool NamedPipe::StillAPipe() const {
  struct stat status {};
  return ::lstat(path_.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

bool NamedPipe::KeptAReaderWaiting() {
  std::lock_guard lock(mutex_);
  return released_;
}

void MakeSocket(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path) {
    throw std::runtime_error("too long for a socket: " + path.string());
  }
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool bound = socket >= 0 && ::bind(socket, reinterpret_cast<const sockaddr*>(&address),
                                           sizeof address) == 0;
  if (socket >= 0) ::close(socket);
  if (!bound) throw std::runtime_error("cannot make a socket at " + path.string());
}

}  // namespace kiv::testing
