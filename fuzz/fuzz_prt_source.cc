// quillo-prt compile on arbitrary source text: parse, and when it parses,
// write the source back and parse it again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "prt/definition_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  PrinterDefinition definition;
  std::vector<SourceError> errors;
  if (!DefinitionSourceParse(text, &definition, &errors)) return 0;
  uint8_t image[DEFINITION_SIZE];
  DefinitionEncode(definition, image);
  if (!DefinitionLengthsValid(definition)) return 0;
  PrinterDefinition again;
  std::vector<SourceError> againErrors;
  if (!DefinitionSourceParse(DefinitionSourceWrite(definition), &again, &againErrors)) std::abort();
  uint8_t againImage[DEFINITION_SIZE];
  DefinitionEncode(again, againImage);
  if (std::memcmp(image, againImage, DEFINITION_SIZE) != 0) std::abort();
  return 0;
}
