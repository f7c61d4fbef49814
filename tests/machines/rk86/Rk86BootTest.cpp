// The RK-86 booting its real monitor from the shipped configuration files.
#include "Rk86Machine.h"
#include "cpu/Cpu8080Compatible.h"

using namespace rk86test;

TEST_F(Rk86Machine, MonitorGreetsAndPrompts)
{
    start();
    runSeconds(2);
    auto* cpu = find<Cpu8080Compatible>("cpu");
    printf("clock %llu pc %04x raster %d children %zu\n", (unsigned long long)emulation->getCurClock(), cpu ? cpu->getPC() : 0, find<Crt8275>("crt")->isRasterRunning(), machine->getChildren().size());
    const Crt8275Frame& f = find<Crt8275>("crt")->getFrame();
    printf("rows %d cpr %d lpr %d frameNo %d\n", f.rows, f.charsPerRow, f.linesPerRow, f.frameNo);
    for (int r = 0; r < 6; ++r) { for (int c = 0; c < 40; ++c) printf("%02x", f.symbols[r][c].chr); printf("\n"); }
    std::string text = screenText();
    printf("%s\n---\n%s\n", text.c_str(), recordingHost().log().c_str());
}
