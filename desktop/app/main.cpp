// MervanWin, the main desktop program of the suite.
#include "EveryArea.h"

int main(int argc, char** argv)
{
    return mainwin::MervanWinMain(argc, argv, EveryArea());
}
