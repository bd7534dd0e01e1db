# Writes the bytes of a compiled catalog into a C++ source file, so that the programs carry
# their translations inside: cmake -DINPUT=ja.mo -DOUTPUT=japanese_catalog.cpp -P this file.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.new
"// Made by the build from po/ja.po (cmake/embed_catalog.cmake); not to be edited.\n"
"#include \"common/japanese_catalog.h\"\n\n"
"namespace kiv {\n\nnamespace {\nconst std::uint8_t kBytes[] = {\n${bytes}\n};\n}  // namespace\n\n"
"std::span<const std::uint8_t> JapaneseCatalogBytes() {\n  return kBytes;\n}\n\n}  // namespace kiv\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
