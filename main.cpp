/*
 * Passes the arguments to Project1::runProgram and returns its result as the exit code.
 */
#include "viewer/Program.h"

int main(int argc, char** argv)
{
    return Project1::runProgram(argc, argv);
}
