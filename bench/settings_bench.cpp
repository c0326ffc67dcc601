// Loading and saving TOVELKA.INI against reading the same bytes from the
// file into memory. Each benchmark carries the ratio as its counter
// "per_read" (target: 20 or less), from as many reads timed right after its
// own loop.
//
// Two files:
// - a pathological one of about 1.1 MB: 100,000 section headers, the four
//   real sections last, with 8,190 keys in them: half of the 51 real keys and
//   one-letter keys of no control that fill the key-list block;
// - an ordinary one of the given size in MB: foreign sections with 40 keys
//   each, the four real sections with all 51 keys halfway through.
#include "settings/parameter_settings.h"
#include "settings/parameter_table.h"
#include "settings/settings_store.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace tovelka;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::string_view SectionNames[] = {"CheckBoxes", "ComboBoxes", "MaskEditBoxes", "RadioGroups"};

int SectionOf(TControlKind kind) {
    switch (kind) {
        case TControlKind::CheckBox: return 0;
        case TControlKind::ComboBox: return 1;
        case TControlKind::MaskEdit: return 2;
        case TControlKind::RadioGroup: return 3;
    }
    return 0;
}

// The four real sections holding every other one of the window's keys (or
// all of them), with fillerKeys one-letter keys of no control at the end of
// the first section.
std::string RealSections(bool everyKey, int fillerKeys) {
    std::string sections[4];
    int n = 0;
    for (const TSettingValue& value : InitialSettingValues()) {
        if (!everyKey && n++ % 2 == 1) continue;
        std::string& section = sections[SectionOf(value.Kind)];
        section += value.Name;
        section += "=1\r\n";
    }
    for (int i = 0; i < fillerKeys; ++i) {
        sections[0] += static_cast<char>('a' + i % 26);
        sections[0] += "=1\r\n";
    }
    // Appended piece by piece: GCC 12 warns about the concatenations in release builds.
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text += '[';
        text += SectionNames[i];
        text += "]\r\n";
        text += sections[i];
    }
    return text;
}

int KeysIn(const std::string& sections) {
    int keys = 0;
    for (char c : sections) keys += c == '=';
    return keys;
}

std::string PathologicalFile() {
    constexpr int Headers = 100000;
    constexpr int Keys = 8190;
    std::string text;
    for (int i = 0; i < Headers - 4; ++i) {
        text += "[Sn";
        text += std::to_string(i);
        text += "]\r\n";
    }
    const int realKeys = KeysIn(RealSections(false, 0));
    return text + RealSections(false, Keys - realKeys);
}

std::string OrdinaryFile(std::size_t megabytes) {
    const std::size_t size = megabytes << 20;
    std::string text;
    text.reserve(size + 4096);
    bool realWritten = false;
    for (int section = 0; text.size() < size; ++section) {
        if (!realWritten && text.size() >= size / 2) {
            text += RealSections(true, 0);
            realWritten = true;
        }
        text += "[Plugin";
        text += std::to_string(section);
        text += "]\r\n";
        for (int key = 0; key < 40; ++key) {
            text += "Option";
            text += std::to_string(key);
            text += "=value ";
            text += std::to_string(section * 40 + key);
            text += "\r\n";
        }
    }
    return text;
}

// A fresh folder in memory where there is /dev/shm, so that the save's flush
// to disk costs little; removed with what it holds.
class TScratchFolder {
public:
    TScratchFolder() {
        const fs::path base = fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::string pattern = (base / "tovelka-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

// The baseline: the whole file into a string, in one read.
std::string ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) throw std::runtime_error("cannot read " + path);
    std::string content(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t got = ::read(fd, content.data() + done, content.size() - done);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    content.resize(done);
    return content;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times the loop's step, then as many reads of the file right after.
template <typename TStep>
void RunAgainstRead(benchmark::State& state, const std::string& path, TStep step) {
    const std::int64_t bytes = static_cast<std::int64_t>(fs::file_size(path));
    Clock::time_point start = Clock::now();
    for (auto _ : state) step();
    const double seconds = SecondsSince(start);
    state.SetBytesProcessed(state.iterations() * bytes);

    start = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) benchmark::DoNotOptimize(ReadFile(path));
    state.counters["per_read"] = seconds / SecondsSince(start);
    state.counters["file_MB"] = static_cast<double>(bytes) / (1 << 20);
}

void Load(benchmark::State& state, const std::string& content) {
    const TScratchFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    WriteFile(path, content);
    TSettingValues values = InitialSettingValues();
    if (!LoadSettings(values, path) || !ParameterSettingsOf(values).Rows.front().Enabled) {
        state.SkipWithError("the file was not loaded");
        return;
    }
    RunAgainstRead(state, path, [&] { LoadSettings(values, path); });
}

void Save(benchmark::State& state, const std::string& content) {
    const TScratchFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    WriteFile(path, content);
    const TSettingValues values = InitialSettingValues();
    RunAgainstRead(state, path, [&] { SaveSettings(values, path); });
}

void BM_Load_Pathological(benchmark::State& state) {
    Load(state, PathologicalFile());
}
void BM_Save_Pathological(benchmark::State& state) {
    Save(state, PathologicalFile());
}
void BM_Load_Ordinary(benchmark::State& state) {
    Load(state, OrdinaryFile(state.range(0)));
}
void BM_Save_Ordinary(benchmark::State& state) {
    Save(state, OrdinaryFile(state.range(0)));
}

BENCHMARK(BM_Load_Pathological)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save_Pathological)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load_Ordinary)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save_Ordinary)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
