#include "platform/file_kind.h"

namespace kiv::platform {

std::string_view DescribeKind(FileKind kind) {
  switch (kind) {
    case FileKind::Missing:
      return "nothing";
    case FileKind::Regular:
      return "a file";
    case FileKind::Folder:
      return "a folder";
    case FileKind::NamedPipe:
      return "a named pipe";
    case FileKind::Device:
      return "a device";
    case FileKind::Socket:
      return "a socket";
    case FileKind::Other:
      break;
  }
  return "something other than a file";
}

std::optional<std::string> ReadRefusal(FileKind kind) {
  if (kind == FileKind::Regular || kind == FileKind::Missing) return std::nullopt;
  if (kind == FileKind::Other) return "it is " + std::string(DescribeKind(kind));
  return "it is " + std::string(DescribeKind(kind)) + ", not a file";
}

std::optional<std::string> ReplaceRefusal(bool through_link, FileKind kind,
                                          std::string_view link_target) {
  if (kind == FileKind::Regular) return std::nullopt;
  if (!through_link) {
    if (kind == FileKind::Missing) return std::nullopt;
    return ReadRefusal(kind);
  }
  if (link_target.empty()) {
    if (kind == FileKind::Missing) return "it is a link that leads to no file";
    if (kind == FileKind::Other) return "it is a link to something other than a file";
    return "it is a link to " + std::string(DescribeKind(kind)) + ", not to a file";
  }
  const std::string link = "it is a link to " + std::string(link_target);
  if (kind == FileKind::Missing) return link + ", which does not exist";
  if (kind == FileKind::Other) return link + ", which is not a file";
  return link + ", which is " + std::string(DescribeKind(kind)) + ", not a file";
}

}  // namespace kiv::platform
