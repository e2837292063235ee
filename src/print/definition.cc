/*
 * Converts a printer definition between its 1012-byte file image and the PrinterDefinition struct,
 * and chooses which file to load. DefinitionFileRead reads the image, has DefinitionDecode fill
 * the caller's struct and then checks the lengths, so after BAD_LENGTHS the struct already holds
 * the rejected values. Decoding and encoding share the offsets in the header and must change
 * together. DefinitionEntryCode searches the same CONTROL_MAP that gives printerState its initial
 * control map.
 */
#include "print/definition.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

PrinterDefinition printerDefinition;

namespace {

int16_t GetInt16(const uint8_t* p) {
  // The cast makes the upper half negative: bytes FE FF give 65534, hence -2, which the length
  // check then rejects.
  return static_cast<int16_t>(p[0] | (p[1] << 8));
}

void PutInt16(uint8_t* p, int16_t value) {
  // Going through the unsigned type keeps the bit pattern, so -2 is stored as FE FF and decodes to
  // -2 again.
  const auto bits = static_cast<uint16_t>(value);
  p[0] = static_cast<uint8_t>(bits & 0xFF);
  p[1] = static_cast<uint8_t>(bits >> 8);
}

}  // namespace

// Each entry is reached by exactly one code.
const uint8_t CONTROL_MAP[CONTROL_CODE_COUNT] = {
    0,  9, 5, 13, 0, 0, 14, 0, 0, 0, 0, 10, 0,  0, 3, 0,  //  0-15
    11, 0, 1, 0,  2, 4, 0,  6, 7, 8, 0, 0,  12, 0, 0, 0,  // 16-31
};

void DefinitionDecode(const uint8_t* image, PrinterDefinition* definition) {
  std::memcpy(definition->preamble, image, PREAMBLE_SIZE);
  for (int n = 0; n < CODE_PAIR_COUNT; ++n) {
    const uint8_t* entry = image + CODE_PAIR_OFFSET + CODE_PAIR_SIZE * n;
    CodePair& pair = definition->codePairs[n];
    pair.onLength = GetInt16(entry + ON_LENGTH_OFFSET);
    std::memcpy(pair.onBytes, entry + ON_BYTES_OFFSET, SEQUENCE_MAX);
    pair.offLength = GetInt16(entry + OFF_LENGTH_OFFSET);
    std::memcpy(pair.offBytes, entry + OFF_BYTES_OFFSET, SEQUENCE_MAX);
  }
}

void DefinitionEncode(const PrinterDefinition& definition, uint8_t* image) {
  std::memcpy(image, definition.preamble, PREAMBLE_SIZE);
  for (int n = 0; n < CODE_PAIR_COUNT; ++n) {
    uint8_t* entry = image + CODE_PAIR_OFFSET + CODE_PAIR_SIZE * n;
    const CodePair& pair = definition.codePairs[n];
    PutInt16(entry + ON_LENGTH_OFFSET, pair.onLength);
    std::memcpy(entry + ON_BYTES_OFFSET, pair.onBytes, SEQUENCE_MAX);
    PutInt16(entry + OFF_LENGTH_OFFSET, pair.offLength);
    std::memcpy(entry + OFF_BYTES_OFFSET, pair.offBytes, SEQUENCE_MAX);
  }
}

bool DefinitionLengthsValid(const PrinterDefinition& definition) {
  for (const CodePair& pair : definition.codePairs) {
    if (!SequenceLengthValid(pair.onLength) || !SequenceLengthValid(pair.offLength)) return false;
  }
  return true;
}

uint8_t DefinitionEntryCode(int entry) {
  for (size_t code = 0; code < CONTROL_CODE_COUNT; ++code) {
    if (entry != 0 && CONTROL_MAP[code] == entry) return static_cast<uint8_t>(code);
  }
  // Code 0 itself maps to no entry, so 0 is unambiguous here; entry 12, for example, gives code
  // 28.
  return 0;
}

DefinitionRead DefinitionFileRead(const char* path, PrinterDefinition* definition) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return DefinitionRead::NOT_OPENED;
  uint8_t image[DEFINITION_SIZE];
  const size_t n = std::fread(image, 1, sizeof image, file);
  // Tested before the byte count, because a failed read also comes up short and would pass for
  // TOO_SHORT. errno is saved as fclose may change it.
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) {
    errno = error;
    return DefinitionRead::NOT_READ;
  }
  if (n < DEFINITION_SIZE) return DefinitionRead::TOO_SHORT;
  DefinitionDecode(image, definition);
  // A damaged length would send bytes from beyond its sequence.
  return DefinitionLengthsValid(*definition) ? DefinitionRead::DECODED
                                             : DefinitionRead::BAD_LENGTHS;
}

const char* DefinitionFileName(const char* printer) {
  switch (printer[0]) {
    case 'E':
      return "EPSON.PRT";
    case 'H':
      return "HPLJSII.PRT";
    default:
      return "IBMPRO.PRT";
  }
}

std::string DefinitionPath(const std::string& programDirectory, const char* fileName) {
  // The parts are simply joined, so programDirectory must end with its separator.
  std::string own = programDirectory + fileName;
  if (FileExists(own)) return own;
  std::string shared = programDirectory + SHARED_DEFINITION_DIRECTORY + fileName;
  if (FileExists(shared)) return shared;
  return own;
}
