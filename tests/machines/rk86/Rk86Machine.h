#pragma once
// The RK-86 as the program runs it, from the shipped kadmi.conf and
// rk86/rk86.conf with the real monitor ROM and font (see ShippedMachine).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devices/Crt8275.h"
#include "machines/ShippedMachine.h"
#include "machines/rkfamily/RkScreen.h"

namespace rk86test {

inline std::filesystem::path testData(const std::string& name)
{
    return machinetest::testDataFile("rk86/" + name);
}

using machinetest::contains;
using machinetest::readBytes;

// The RK-86's files of the shared test data, by their names there.
inline bool haveTestData(const std::vector<std::string>& names)
{
    std::vector<std::string> relatives;
    for (const std::string& name : names)
        relatives.push_back("rk86/" + name);
    return machinetest::haveTestData(relatives);
}

// One of the optional blocks of a configuration file switched on as its
// comment asks: the "#" removed from the run of commented statements that
// follows the comment beginning with heading. Answers how many lines were
// switched on.
inline int switchOnBlock(const std::filesystem::path& file, const std::string& heading)
{
    std::ifstream in(file);
    std::ostringstream out;
    std::string line;
    enum { before, inComment, inBlock, after } where = before;
    int switchedOn = 0;
    while (std::getline(in, line)) {
        bool commentedStatement = line.size() > 1 && line[0] == '#' && line[1] != ' ' && line[1] != '#';
        if (where == before && line.rfind(heading, 0) == 0)
            where = inComment;
        else if (where == inComment && commentedStatement)
            where = inBlock;
        else if (where == inBlock && !commentedStatement)
            where = after;
        if (where == inBlock) {
            line.erase(0, 1);
            ++switchedOn;
        }
        out << line << "\n";
    }
    in.close();
    std::ofstream(file) << out.str();
    return switchedOn;
}

class Rk86Machine : public machinetest::ShippedMachineTest {
protected:
    void SetUp() override
    {
        prepareOrSkip("rk86", {{"rk86/mon32.bin", "rk86/mon32.bin"}, {"rk86/rk_font.bin", "rk86/rk_font.bin"}},
                      "RK-86 test data");
    }

    // The controller's decoded screen as text, one line a character row.
    std::vector<std::string> screenLines() const { return machinetest::rkScreenLines(find<Crt8275>("crt")->getFrame()); }
    std::string screenText() const { return machinetest::rkScreenText(find<Crt8275>("crt")->getFrame()); }
};

} // namespace rk86test
