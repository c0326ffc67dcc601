// tovelka-gen's argument and row parsing with any argument vector. The input
// up to its first 0x01 byte is the argument vector, split on NUL bytes; the
// rest is standard input (for "--from -"). Every call ends with exit status
// 0, 1, 2 or 3, and every non-zero status comes with a message on stderr.
// Nothing on stderr is a control byte but the line feeds, whatever bytes
// the arguments and the input hold, and a call that fails leaves no file
// behind. The line limit is lowered to a few hundred bytes, so that the
// fuzzer meets lines that are too long within its usual input sizes.
//
// The tool runs in a private folder and every "/" in the arguments becomes
// "_", so file names name files in that folder only; the folder is emptied
// after each run so that no run sees the files of another.

#include "cli/tovelka_gen.h"
#include "fuzz_check.h"
#include "fuzz_temp_dir.h"
#include "printable_check.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr tovelka::cli::TInputLimits FuzzLimits{300};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FUZZ_CHECK(chdir(tovelka::fuzz::FuzzTempDir().c_str()) == 0, "cannot enter %s",
               tovelka::fuzz::FuzzTempDir().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view standardInput;
    if (const std::size_t split = input.find('\x01'); split != std::string_view::npos) {
        standardInput = input.substr(split + 1);
        input = input.substr(0, split);
    }

    std::vector<std::string> args;
    if (!input.empty()) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = input.find('\0', start);
            args.emplace_back(input.substr(start, end - start));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    for (std::string& arg : args) std::replace(arg.begin(), arg.end(), '/', '_');

    std::istringstream in{std::string(standardInput)};
    std::ostringstream out;
    std::ostringstream err;
    const int status = tovelka::cli::RunTovelkaGen(args, in, out, err, FuzzLimits);
    const auto files = std::distance(std::filesystem::directory_iterator(tovelka::fuzz::FuzzTempDir()), {});
    tovelka::fuzz::EmptyFuzzTempDir();

    FUZZ_CHECK(status >= 0 && status <= 3, "exit status %d", status);
    FUZZ_CHECK(status == 0 || !err.str().empty(), "exit status %d without a message", status);
    FUZZ_CHECK(status == 0 || files == 0, "exit status %d left %td files", status, files);
    tovelka::fuzz::CheckPrintableMessages(err.str());
    return 0;
}
