#pragma once

// quillo-prt's command line: compile, dump and check printer definitions.
// Returns the process's exit status: 0 success, 1 a failure that has been
// reported on stderr, 2 a wrong command line (the usage text on stderr).
int PrtRun(int argc, char** argv);
