// The yardstick of scripts/bench: Expat alone reads the file as a program streams a file through
// it, in chunks into its own buffer, with handlers that do nothing. Nothing is saved.
#include <expat.h>

#include <cstdio>
#include <memory>

#include "bench/compare/measure.h"

namespace {

struct Closer {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

void XMLCALL OnStart(void*, const char*, const char**) {}
void XMLCALL OnEnd(void*, const char*) {}
void XMLCALL OnText(void*, const char*, int) {}

bool Parse(const char* path) {
  constexpr int kChunk = 1 << 16;
  const std::unique_ptr<std::FILE, Closer> file(std::fopen(path, "rb"));
  const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
      XML_ParserCreate(nullptr), XML_ParserFree);
  if (!file || !parser) return false;
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  for (;;) {
    void* buffer = XML_GetBuffer(parser.get(), kChunk);
    if (!buffer) return false;
    const auto read = static_cast<int>(std::fread(buffer, 1, kChunk, file.get()));
    if (std::ferror(file.get())) return false;
    const bool is_final = read < kChunk;
    if (XML_ParseBuffer(parser.get(), read, is_final) != XML_STATUS_OK) return false;
    if (is_final) return true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return Measure(argc, argv, Parse, [](const char*) { return true; });
}
