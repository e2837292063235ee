#pragma once

#include <string>

// How the programs' messages show what the user typed or named.

// A word echoed from the command line or the environment (an option, a
// value): its first 60 bytes, each byte outside printable ASCII as \xNN.
std::string EchoedText(const std::string& text);

// The same in single quotes: '--chek'.
std::string EchoedOption(const std::string& text);

// The same in double quotes: "abc".
std::string EchoedWord(const std::string& text);

// The two hexadecimal digits of a byte, upper case: "1B".
std::string HexDigits(unsigned char byte);

// A file name as a message shows it: whole, its control bytes as \xNN.
std::string ShownName(const std::string& name);
