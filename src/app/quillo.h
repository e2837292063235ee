#pragma once

// The program: its command line read, the run it asks for (the manual,
// --check, --html or --pdf). Never returns normally; every way out goes through
// the platform's exit.
int QuilloMain(int argc, char** argv);
