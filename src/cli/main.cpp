#include "cli/tovelka_gen.h"

#include <unistd.h>

#include <iostream>

int main(int argc, char** argv) {
    // Streams of their own, not C's: standard input is then read in blocks
    // of what has arrived rather than byte by byte.
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tovelka::cli::RunTovelkaGen(args, std::cin, std::cout, std::cerr, {}, isatty(STDIN_FILENO) == 1);
}
