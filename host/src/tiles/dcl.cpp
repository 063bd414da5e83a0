// The dialog-definition reader: a small recursive-descent parser over the file's text. Comments
// (// and /* */) and @include lines are skipped; strings take the escapes \" \\ \n \t.
#include "dcl.h"

#include <cwctype>

namespace host::tiles {

namespace {

// Any non-ASCII character also counts, so a word ends only at ASCII punctuation or whitespace such
// as = ; { } : or a quote.
bool isNameChar(wchar_t c) { return std::iswalnum(c) || c == L'_' || c == L'.' || c == L'-' || c > 0x7F; }

// `at_` indexes into a view of the caller's text, so that text must outlive the parser.
class Parser {
 public:
  explicit Parser(std::wstring_view text) : text_(text) {}

  // Each top-level tile must be named. At depth 0 the "name ;" form falls through to expect(':')
  // and fails, and an unnamed ": dialog {" is refused.
  DclFile file() {
    DclFile out;
    for (skipBlanks(); !atEnd(); skipBlanks()) {
      if (peek() == L'@') {  // @include "file": other files are not followed
        while (!atEnd() && peek() != L'\n') ++at_;
        continue;
      }
      Tile t = tile(0);
      if (t.name.empty()) fail("a definition needs a name");
      out.definitions.push_back(std::move(t));
    }
    return out;
  }

 private:
  // name : type { body }   |   : type { body }   |   name ;   (a reference inside a body)
  Tile tile(int depth) {
    // Bounds the recursion: nesting past 32 levels is an error instead of deep recursion.
    if (depth > kMaxDclDepth) fail("tiles nested too deeply");
    Tile t;
    if (peek() != L':') t.name = word();
    skipBlanks();
    // Only inside a body can "ok_cancel;" stand alone. It becomes an unnamed tile whose type is
    // ok_cancel.
    if (peek() == L';' && depth > 0) {  // a reference to a prototype: ok_cancel;
      ++at_;
      t.type = std::move(t.name);
      t.name.clear();
      return t;
    }
    expect(L':');
    skipBlanks();
    t.type = word();
    skipBlanks();
    expect(L'{');
    body(t, depth);
    return t;
  }

  // The atEnd check sits inside the loop because peek gives '\0' at the end, never '}'. A word
  // followed by '=' is an attribute, where a repeated key keeps the last value. Otherwise the
  // parser rewinds to `mark` and reads a named child or a reference.
  void body(Tile& t, int depth) {
    for (skipBlanks(); peek() != L'}'; skipBlanks()) {
      if (atEnd()) fail("a tile is not closed with }");
      if (peek() == L':') {
        t.children.push_back(tile(depth + 1));
        continue;
      }
      std::size_t mark = at_;
      std::wstring name = word();
      skipBlanks();
      if (peek() == L'=') {
        ++at_;
        skipBlanks();
        t.attributes[name] = value();
        skipBlanks();
        expect(L';');
      } else {
        at_ = mark;
        t.children.push_back(tile(depth + 1));
      }
    }
    ++at_;
    skipBlanks();
    if (peek() == L';') ++at_;  // "}" may be followed by ";"
  }

  std::wstring value() {
    if (peek() != L'"') return word();
    ++at_;
    std::wstring out;
    while (true) {
      if (atEnd() || peek() == L'\n') fail("a string is not closed");
      wchar_t c = text_[at_++];
      if (c == L'"') return out;
      if (c == L'\\' && !atEnd()) {
        wchar_t e = text_[at_++];
        c = e == L'n' ? L'\n' : e == L't' ? L'\t' : e;
      }
      out += c;
    }
  }

  std::wstring word() {
    std::size_t start = at_;
    while (!atEnd() && isNameChar(peek())) ++at_;
    if (at_ == start) fail(atEnd() ? "the file ends inside a tile" : "a name was expected");
    return std::wstring(text_.substr(start, at_ - start));
  }

  void expect(wchar_t c) {
    // The wide character is narrowed for the message, and every caller passes ASCII.
    if (peek() != c) fail(std::string("\"") + static_cast<char>(c) + "\" was expected");
    ++at_;
  }

  void skipBlanks() {
    while (!atEnd()) {
      if (std::iswspace(peek())) {
        ++at_;
      } else if (text_.substr(at_, 2) == L"//") {
        while (!atEnd() && peek() != L'\n') ++at_;
      } else if (text_.substr(at_, 2) == L"/*") {
        std::size_t end = text_.find(L"*/", at_ + 2);
        if (end == std::wstring_view::npos) fail("a comment is not closed");
        at_ = end + 2;
      } else {
        return;
      }
    }
  }

  bool atEnd() const { return at_ >= text_.size(); }
  wchar_t peek() const { return atEnd() ? L'\0' : text_[at_]; }
  // A 1-based line found by counting newlines before `at_`. It is computed only when parsing
  // fails.
  int line() const {
    int n = 1;
    for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) n += text_[i] == L'\n';
    return n;
  }
  [[noreturn]] void fail(const std::string& what) { throw DclError(line(), what); }

  std::wstring_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<std::wstring> Tile::attribute(const std::wstring& key) const {
  auto it = attributes.find(key);
  if (it == attributes.end()) return std::nullopt;
  return it->second;
}

// The whole text must parse: "12.5" gives 12.5, but "12px" and "5000" give the fallback. stod
// throws on no digits or on overflow, and that also gives the fallback.
double Tile::number(const std::wstring& key, double fallback) const {
  auto it = attributes.find(key);
  if (it == attributes.end()) return fallback;
  try {
    std::size_t used = 0;
    double v = std::stod(it->second, &used);
    return used == it->second.size() && v > -1000 && v < 1000 ? v : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

// A linear search that returns the first definition with exactly that name.
const Tile* DclFile::find(std::wstring_view name) const {
  for (const Tile& t : definitions)
    if (t.name == name) return &t;
  return nullptr;
}

DclError::DclError(int line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what), line(line) {}

DclFile readDcl(std::wstring_view text) { return Parser(text).file(); }

}  // namespace host::tiles
