#pragma once
#include "app/AppOptions.h"

// Parses argv into `options`. Returns -1 to go on, or the exit code to return at once
// (after --help, or with a usage error already printed).
int ParseCommandLine(int argc, char** argv, AppOptions& options);
