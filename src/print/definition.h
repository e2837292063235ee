#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The printer definition file: 1012 bytes, little-endian.
//
//   offset 0    60 bytes   preamble, not interpreted
//   offset 60   14 code pairs of 68 bytes each, entry n at 60 + 68 (n - 1)
//
// A code pair:
//   offset 0    int16      on-sequence length, 0 to 32
//   offset 2    32 bytes   on-sequence
//   offset 34   int16      off-sequence length, 0 to 32
//   offset 36   32 bytes   off-sequence

constexpr size_t DEFINITION_SIZE = 1012;
constexpr size_t PREAMBLE_SIZE = 60;
constexpr size_t CODE_PAIR_OFFSET = 60;
constexpr size_t CODE_PAIR_SIZE = 68;
constexpr int CODE_PAIR_COUNT = 14;
constexpr size_t SEQUENCE_MAX = 32;
constexpr size_t ON_LENGTH_OFFSET = 0;
constexpr size_t ON_BYTES_OFFSET = 2;
constexpr size_t OFF_LENGTH_OFFSET = 34;
constexpr size_t OFF_BYTES_OFFSET = 36;

struct CodePair {
  int16_t onLength;
  uint8_t onBytes[SEQUENCE_MAX];
  int16_t offLength;
  uint8_t offBytes[SEQUENCE_MAX];
};

struct PrinterDefinition {
  uint8_t preamble[PREAMBLE_SIZE];
  CodePair codePairs[CODE_PAIR_COUNT];  // entry n at index n - 1
};

// Control code 0-31 -> the entry it switches, 1-14; 0 = none.
constexpr size_t CONTROL_CODE_COUNT = 32;
extern const uint8_t CONTROL_MAP[CONTROL_CODE_COUNT];

// Decodes the first DEFINITION_SIZE bytes of image field by field.
void DefinitionDecode(const uint8_t* image, PrinterDefinition* definition);

// Encodes definition into DEFINITION_SIZE bytes; the inverse of
// DefinitionDecode, unused sequence bytes included.
void DefinitionEncode(const PrinterDefinition& definition, uint8_t* image);

// True when a sequence length lies within 0 to SEQUENCE_MAX: a longer one
// would send bytes from beyond its field.
inline bool SequenceLengthValid(int16_t length) {
  return length >= 0 && length <= static_cast<int>(SEQUENCE_MAX);
}

// True when every on- and off-length is valid.
bool DefinitionLengthsValid(const PrinterDefinition& definition);

// The control code that reaches entry n (1 to 14); 0 for any other n.
uint8_t DefinitionEntryCode(int entry);

// The definition loaded by PrinterLoad.
extern PrinterDefinition printerDefinition;

// What reading a definition file came to; errno tells why for NOT_OPENED
// and NOT_READ.
enum class DefinitionRead { DECODED, NOT_OPENED, NOT_READ, TOO_SHORT, BAD_LENGTHS };

// Reads the first DEFINITION_SIZE bytes of the file at path, and no more,
// and decodes them into *definition: TOO_SHORT when the file ends before
// them, BAD_LENGTHS when a sequence length lies outside 0 to SEQUENCE_MAX
// (DefinitionLengthsValid).
DefinitionRead DefinitionFileRead(const char* path, PrinterDefinition* definition);

// The printer definition file that the printer argument selects: its first
// character, case-sensitive ('E' Epson, 'H' HP LaserJet, anything else
// IBM Proprinter).
const char* DefinitionFileName(const char* printer);

// The second place of the definitions, relative to the program's
// directory (an installed program's share directory).
constexpr char SHARED_DEFINITION_DIRECTORY[] = "../share/quillo/";

// Where the definition file is looked for: the program's own directory,
// then ../share/quillo/ beside it. When neither holds the file, the path in
// the program's own directory (so that the message names it).
std::string DefinitionPath(const std::string& programDirectory, const char* fileName);
