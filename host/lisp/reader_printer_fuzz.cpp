// libFuzzer target for the LISP reader and printer. The input bytes are UTF-16LE code units: a
// LISP source text. Every form read must print (prin1) as text that reads back to a form
// printing the same, and princ must never fail; the reader may only refuse with a lisp::Error.
// The test suite runs it for 20 seconds; the long run, from the build folder:
//   bin/lisp_reader_fuzz -timeout=5 -max_len=20000 -max_total_time=3600 host/lisp/lisp_fuzz_work <source>/host/lisp/fuzz_corpus
#include <cstddef>
#include <cstdint>
#include <string>

#include "lisp/reader.h"
#include "lisp/value.h"

namespace lisp {
// The two pieces of the evaluator the reader and the list accessors use; the rest of the engine
// is not linked into the fuzzer.
[[noreturn]] void badType(const wchar_t* predicate, const Value& v) {
  throw Error(std::wstring(L"bad argument type: ") + predicate + L": " + prin1String(v));
}
namespace sym {
const Value& quote() {
  static const Value v = Value::symbol(L"QUOTE");
  return v;
}
}  // namespace sym
}  // namespace lisp

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
  try {
    lisp::Reader reader(text);
    while (auto form = reader.next()) {
      std::wstring printed = lisp::prin1String(*form);
      lisp::princString(*form);
      lisp::Reader again(printed);
      auto back = again.next();
      if (!back || lisp::prin1String(*back) != printed || again.next()) __builtin_trap();
    }
  } catch (const lisp::Error&) {
  }
  return 0;
}
