// kadmi-lite: the emulator without wxWidgets.
#include <csignal>

#include "core/ProgramEntry.h"

int main(int argc, char** argv)
{
    // "kadmi-lite | head" must not kill the emulator when head exits.
    std::signal(SIGPIPE, SIG_IGN);
    return kadmiMain(argc, argv);
}
