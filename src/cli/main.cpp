#include "cli/tovelka_gen.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tovelka::cli::RunTovelkaGen(args, std::cin, std::cout, std::cerr);
}
