#pragma once

// `deadhaul sim ...`: argv[0] is "sim". Returns the exit code.
int RunSimCommand(int argc, char** argv);
