#pragma once

// --check: each help file read to its end as a run would read it, with the
// page composed by the manual output and dropped; no file is written and
// no definition read. Ends the process: 0 when no file has warnings, 1
// when one has, 2 when a file could not be read.
[[noreturn]] void CheckHelpFiles(int count, char** names, bool quiet);
