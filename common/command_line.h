#pragma once

// What a command-line tool exchanges with the terminal it runs in, as UTF-8 on every system:
// the arguments it is given and the text it prints. On Windows both would otherwise be in
// the console's code page, in which a folder named in Japanese can be neither given nor shown.

#include <string>
#include <vector>

namespace kiv {

// The program's arguments after its own name, as UTF-8.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Lets UTF-8 printed on the standard output and error show as such in a console. Output into
// a file or a pipe stays the bytes printed.
void PrintUtf8ToConsole();

}  // namespace kiv
