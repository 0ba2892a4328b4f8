/*
 * Program entry point; hands arguments and exit status to RunProgram.
 */
#include "app/startup.h"

int main(int argc, char **argv)
{
    return pw::RunProgram(argc, argv);
}
