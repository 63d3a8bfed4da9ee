# Turns the screen library's text into a C++ source that holds it as bytes, so
# that the program carries its screens and reads no file when it runs.
# A byte array has no delimiter to clash with the text and no length limit of
# string literals. Called as: cmake -DINPUT=<text> -DOUTPUT=<source> -P embed_library.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "(................................................................)" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}"
"// Generated from krvt1.pak.txt by embed_library.cmake; edit the text, not this file.
#include \"console/driver/builtin_library.h\"

namespace korvant::console {
namespace {
const unsigned char kLibraryBytes[] = {
${bytes}
};
}  // namespace

std::string_view BuiltinLibraryText() {
  return {reinterpret_cast<const char*>(kLibraryBytes), sizeof kLibraryBytes};
}

}  // namespace korvant::console
")
