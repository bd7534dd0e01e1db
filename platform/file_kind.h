#pragma once

// What stands under a file's name, and the rules that decide, from that alone, whether the
// programs read it or replace it. Only a regular file is read or replaced: a named pipe would
// keep a reader waiting for a writer that never comes, a device such as a zero device never
// ends, and a save or an encoded scenario put in place of a device node or through a link to
// one would replace the node itself. The rules are the same on every system; each system
// only says what kind of entry it found.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::platform {

enum class FileKind { Missing, Regular, Folder, NamedPipe, Device, Socket, Other };

// "a folder", "a named pipe", "a device", ... as a message names the kind.
std::string_view DescribeKind(FileKind kind);

// Why an entry of this kind is not read, as the end of a message ("it is a named pipe, not a
// file"); nothing for a regular file. A missing file is the open's own failure.
std::optional<std::string> ReadRefusal(FileKind kind);

// Why an entry is not replaced, as the end of a message; nothing when it may be: a regular
// file, or no entry at all under a name that is no link (a plain new file). A name that is a
// link is replaced only where it leads to a regular file: a link to anything else, or to
// nothing, is refused, so a link planted in a shared folder can neither replace a device nor
// create a file wherever it points. `kind` is what is found at the end of the links;
// `link_target` names it for the message (empty when the system does not say).
std::optional<std::string> ReplaceRefusal(bool through_link, FileKind kind,
                                          std::string_view link_target);

#if defined(_WIN32)
// The kind of an opened file from its attributes (GetFileInformationByHandle) and its type
// (GetFileType): a disk file is regular unless it is a folder; a character file is a device
// (a console, NUL, a serial port); a pipe is a named pipe or a socket, told as a pipe.
FileKind KindOfWindowsFile(std::uint32_t attributes, std::uint32_t file_type);
#else
// The kind of an entry from the st_mode of its status.
FileKind KindOfPosixMode(std::uint32_t mode);
#endif

}  // namespace kiv::platform
