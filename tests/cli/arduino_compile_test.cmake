# The arrays tovelka-gen writes in the arduino format compile: a batch goes
# through the real executable, and a program that includes its output
# calls every sendRaw of its comments against a two-line stub of the
# libraries' sendRaw. Run with -DGEN=tovelka-gen -DCXX=compiler -DWORK=dir.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Names that become identifiers of every kind; "int" and "vol-" are refused.
file(WRITE "${WORK}/batch.txt"
  "POWER: 0,12 5,70,100,1\n\"16:9\": 1,2,0 3,4\nvol+: 31,127,878,1 0,0\n9lives: 0,1\n"
  "hét: 0,2\n\"\": 0,3\nint: 0,4\nvol-: 0,5\nlate: 0,6,5000\n")
execute_process(COMMAND "${GEN}" --format arduino --batch "${WORK}/batch.txt"
  OUTPUT_FILE "${WORK}/codes.h" ERROR_VARIABLE errors RESULT_VARIABLE status)
string(CONCAT expected
  "tovelka-gen: line 7: name 'int' cannot be written in arduino: an Arduino array name must not become a C++ "
  "keyword, \"main\", \"uint16_t\", \"PROGMEM\" or \"irsend\"\n"
  "tovelka-gen: line 8: the array of name 'vol-' would be vol_, which is already the array of name 'vol+'; two "
  "arrays of one name do not compile\n"
  "tovelka-gen: line 9: warning: row 1: delay 5000 ms is longer than a lead-out holds; it is saturated at FFFF, "
  "1770 ms\n")
if(NOT status EQUAL 2 OR NOT errors STREQUAL expected)
  message(FATAL_ERROR "tovelka-gen exited with ${status} and wrote\n${errors}\ninstead of 2 and\n${expected}")
endif()

# The calls of the comments, without the ";" that a list cannot hold.
file(READ "${WORK}/codes.h" codes)
string(REGEX MATCHALL "\n// irsend\\.sendRaw\\([^)\n]*\\)" calls "${codes}")
list(LENGTH calls count)
if(NOT count EQUAL 7)
  message(FATAL_ERROR "expected 7 arrays, found ${count}")
endif()
list(TRANSFORM calls REPLACE "^\n// " "    ")
string(JOIN ";\n" body ${calls})
file(WRITE "${WORK}/send.cpp"
  "#include <cstdint>\n"
  "struct { void sendRaw(const uint16_t*, uint16_t, uint16_t) {} } irsend;\n"
  "#include \"codes.h\"\n"
  "int main() {\n${body};\n}\n")
execute_process(COMMAND "${CXX}" -std=c++17 -Wall -Wextra -Werror -o "${WORK}/send" "${WORK}/send.cpp"
  RESULT_VARIABLE compiled OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT compiled EQUAL 0)
  message(FATAL_ERROR "the arrays do not compile:\n${output}")
endif()
