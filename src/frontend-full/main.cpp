// kadmi: the emulator with its wxWidgets dialogs.
#include "core/ProgramEntry.h"

int main(int argc, char** argv)
{
    return kadmiMain(argc, argv);
}
