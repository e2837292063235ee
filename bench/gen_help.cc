// Writes a synthetic help source for the benchmark:
//   quillo-bench-gen SIZE_BYTES TOPICS DUPLICATE_PERCENT SEED > file.hlp
// Text lines of 0 to 132 characters (words, some between carets), topics
// spread evenly over the file, a page mark now and then, and a share of
// topic names that repeat an earlier name.
//   quillo-bench-gen --dense TOPICS SEED > file.hlp
// A help file that is mostly topics: names of about 24 bytes ("Topic" and
// two words, none repeated), help numbers 1 to TOPICS in order, a text
// line of 0 to 100 characters after about one topic in four, and one "*E"
// at the end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

uint64_t state;
uint64_t Next() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}
uint64_t Below(uint64_t n) {
  return Next() % n;
}

const char* const kWords[] = {"the",   "card",   "box",    "press",  "Enter", "to",
                              "open",  "a",      "list",   "of",     "names", "menu",
                              "print", "labels", "search", "screen", "key",   "help",
                              "with",  "F1",     "select", "field",  "and",   "data"};

std::string TextLine() {
  const size_t length = Below(133);
  std::string line;
  while (line.size() < length) {
    std::string word = kWords[Below(sizeof kWords / sizeof kWords[0])];
    if (Below(12) == 0) word = "^" + word + "^";
    if (!line.empty()) line += ' ';
    line += word;
  }
  line.resize(length);
  return line;
}

// The dense file's words: three to eight letters.
std::string Word() {
  std::string word;
  const size_t length = 3 + Below(6);
  for (size_t i = 0; i < length; ++i) word += static_cast<char>('a' + Below(26));
  return word;
}

int Dense(uint64_t topics) {
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  static const std::string TEXT =
      "lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt "
      "ut labore";
  for (uint64_t topic = 1; topic <= topics; ++topic) {
    // The topic's number behind the second word keeps every name apart.
    std::printf("*B%llu,Topic %s %s%llu\r\n", static_cast<unsigned long long>(topic),
                Word().c_str(), Word().c_str(), static_cast<unsigned long long>(topic));
    if (Below(4) == 0) {
      const std::string text = TEXT.substr(0, Below(101));
      std::printf("%s\r\n", text.c_str());
    }
  }
  std::fputs("*E\r\n", stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--dense") {
    state = std::strtoull(argv[3], nullptr, 10) * 2654435761u + 1;
    return Dense(std::strtoull(argv[2], nullptr, 10));
  }
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s SIZE_BYTES TOPICS DUPLICATE_PERCENT SEED\n", argv[0]);
    return 2;
  }
  const uint64_t size = std::strtoull(argv[1], nullptr, 10);
  const uint64_t topics = std::strtoull(argv[2], nullptr, 10);
  const uint64_t duplicates = std::strtoull(argv[3], nullptr, 10);
  state = std::strtoull(argv[4], nullptr, 10) * 2654435761u + 1;
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

  uint64_t written = 0;
  auto put = [&written](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputs("\r\n", stdout);
    written += line.size() + 2;
  };
  put("Synthetic help source for the quillo benchmark");
  const uint64_t perTopic = topics != 0 ? size / topics : size;
  uint64_t topic = 1;
  while (written < size) {
    const uint64_t name = topic > 1 && Below(100) < duplicates ? 1 + Below(topic - 1) : topic;
    put("*B" + std::to_string(topic % 30000) + ",Topic " + std::to_string(name));
    const uint64_t end = written + perTopic;
    while (written < end && written < size) {
      put(Below(40) == 0 ? "*P" : TextLine());
    }
    put("*E");
    ++topic;
  }
  return 0;
}
