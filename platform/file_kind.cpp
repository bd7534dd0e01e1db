/*
 * Turns the kind of a file system entry into message text and into the decision to read or replace
 * it. Both refusal functions return nothing for permission and otherwise the reason, worded with
 * DescribeKind.
 */
#include "platform/file_kind.h"

#include "common/messages.h"

namespace kiv::platform {

std::string_view DescribeKind(FileKind kind) {
  switch (kind) {
    case FileKind::Missing:
      return Tr("nothing");
    case FileKind::Regular:
      return Tr("a file");
    case FileKind::Folder:
      return Tr("a folder");
    case FileKind::NamedPipe:
      return Tr("a named pipe");
    case FileKind::Device:
      return Tr("a device");
    case FileKind::Socket:
      return Tr("a socket");
    case FileKind::Other:
      break;
  }
  return Tr("something other than a file");
}

std::optional<std::string> ReadRefusal(FileKind kind) {
  if (kind == FileKind::Regular || kind == FileKind::Missing) return std::nullopt;
  // Kept apart because DescribeKind already says "other than a file" here.
  if (kind == FileKind::Other) return TrFormat("it is {1}", DescribeKind(kind));
  return TrFormat("it is {1}, not a file", DescribeKind(kind));
}

// A regular file passes first, linked or not. Missing is the kind that depends on the link: a new
// file under a plain name, a refusal at the end of a link.
std::optional<std::string> ReplaceRefusal(bool through_link, FileKind kind,
                                          std::string_view link_target) {
  if (kind == FileKind::Regular) return std::nullopt;
  if (!through_link) {
    if (kind == FileKind::Missing) return std::nullopt;
    // Regular and Missing are already settled, so this gives a reason for each kind left.
    return ReadRefusal(kind);
  }
  if (link_target.empty()) {
    if (kind == FileKind::Missing) return std::string(Tr("it is a link that leads to no file"));
    if (kind == FileKind::Other) {
      return std::string(Tr("it is a link to something other than a file"));
    }
    return TrFormat("it is a link to {1}, not to a file", DescribeKind(kind));
  }
  if (kind == FileKind::Missing) {
    return TrFormat("it is a link to {1}, which does not exist", link_target);
  }
  if (kind == FileKind::Other)
    return TrFormat("it is a link to {1}, which is not a file", link_target);
  return TrFormat("it is a link to {1}, which is {2}, not a file", link_target, DescribeKind(kind));
}

}  // namespace kiv::platform
