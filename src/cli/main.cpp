// orlotask-cli: inspect, check, convert and edit an Orlotask database from a terminal.

#include <iostream>
#include <string>
#include <vector>

#include "cli/CliCommands.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return orlo::RunCli(args, std::cout, std::cerr);
}
