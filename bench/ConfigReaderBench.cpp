// Reading a configuration of 10,000 statements: parsing alone, and parsing
// with execution (objects created through the factory, properties set).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/ConfigReader.h"
#include "core/Emulation.h"
#include "host/Pal.h"
#include "support/RecordingHost.h"

namespace {

// Writes two generated configuration files into a temporary program directory and times how fast
// they are read. The directory is made once, on the first call of the accessor, and shared by the
// benchmarks, which open the files by bare name through the program directory set then. One
// benchmark only pulls statements from the reader; the other two have the reader execute a file
// against a new Emulation in each iteration.
constexpr int statementCount = 10000;

// A program directory with "props.conf" (100 objects, then property statements
// with variables, quoted values and conditionals) and "objects.conf" (one
// object per statement).
class BenchFiles {
public:
    BenchFiles()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kadmi-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        palSetProgramDir(dir.string() + "/");

        std::string props = "@RANGE = 0, 0x7FFF\n@ROM = \"roms/monitor, v2.bin\", 0x800\n";
        int statements = 0;
        for (int i = 0; i < 100; ++i, ++statements)
            props += "EmuObjectGroup group" + std::to_string(i) + "\n";
        // The 100 creations above count towards the total, so i runs from 0 to 9899. The last
        // digit of i also fixes the group's last digit: group0, group10 and so on get only ranges,
        // group1, group11 only files, the rest frequencies. For example, i = 9899 sets
        // group99.frequency to 1009899.
        for (int i = 0; statements < statementCount; ++i) {
            std::string object = "group" + std::to_string(i % 100);
            if (i % 10 == 0) {
                props += "ifdef SDL\n  " + object + ".range = @RANGE, &" + object + "\nendif\n";
            } else if (i % 10 == 1) {
                props += "if MODEL == \"\"  # default model\n  " + object + ".file = @ROM\nendif\n";
            } else {
                props += object + ".frequency = " + std::to_string(1000000 + i) + "\n";
            }
            // A conditional block counts as one statement; its ifdef or if and endif lines are not
            // counted.
            ++statements;
        }
        write("props.conf", props);

        std::string objects;
        for (int i = 0; i < statementCount; ++i)
            objects += "EmuObjectGroup object" + std::to_string(i) + "\n";
        write("objects.conf", objects);
    }
    ~BenchFiles()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

private:
    void write(const std::string& name, const std::string& text) const
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a benchmark opens it.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::filesystem::path dir;
};

BenchFiles& benchFiles()
{
    static BenchFiles files;
    return files;
}

void BM_ConfigParseOnly(benchmark::State& state)
{
    // Called for its side effect: the files and the program directory must exist before a reader
    // is constructed.
    benchFiles();
    Emulation emulation(0, nullptr);
    for (auto _ : state) {
        ConfigReader reader("props.conf", "");
        std::string className, objectName, propertyName;
        PropertyValueList values;
        int count = 0;
        while (reader.getNextStatement(className, objectName, propertyName, values)) {
            values.clear();
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * statementCount);
}
BENCHMARK(BM_ConfigParseOnly)->Unit(benchmark::kMillisecond);

void runFile(benchmark::State& state, const char* fileName)
{
    benchFiles();
    for (auto _ : state) {
        // Emptied first, so that the check below sees only what this iteration logged.
        recordingHost().clear();
        // Built inside the timed loop, because the file creates the same object names each time;
        // its construction and destruction are therefore part of the result.
        Emulation emulation(0, nullptr);
        emulation.setFrequency(16000000);
        ConfigReader(fileName, "").processConfigFile(&emulation);
        if (!recordingHost().log().empty())
            state.SkipWithError(recordingHost().log().c_str());
    }
    state.SetItemsProcessed(state.iterations() * statementCount);
}

void BM_ConfigExecuteProperties(benchmark::State& state)
{
    runFile(state, "props.conf");
}
BENCHMARK(BM_ConfigExecuteProperties)->Unit(benchmark::kMillisecond);

void BM_ConfigExecuteCreations(benchmark::State& state)
{
    runFile(state, "objects.conf");
}
BENCHMARK(BM_ConfigExecuteCreations)->Unit(benchmark::kMillisecond);

} // namespace
