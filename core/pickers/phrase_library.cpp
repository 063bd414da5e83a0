// The phrase library's files.
#include "pickers/phrase_library.h"

#include <cwchar>

#include "pickers/ansi_lines.h"

namespace core {

namespace {

// The file's first 100 lines, the missing ones given as `placeholder`.
std::vector<std::wstring> hundredEntries(std::wstring_view path, std::wstring_view placeholder) {
  std::vector<std::wstring> entries = readAnsiLines(path).value_or(std::vector<std::wstring>());
  // resize pads a short file with placeholders and cuts a longer one to 100 entries, so lines past
  // the hundredth are gone after the next rewrite.
  entries.resize(kPhrasesPerPage, std::wstring(placeholder));
  return entries;
}

PhraseWrite replaceEntry(std::wstring_view path, std::wstring_view placeholder, int entry,
                         std::wstring_view text) {
  // The text is checked before the file is read, so a refused change never touches it; NotAnsi is
  // tested before TooLong, so text that fails both reports NotAnsi.
  if (entry < 0 || entry >= kPhrasesPerPage) return PhraseWrite::Unwritable;
  if (!ansiRepresentable(text)) return PhraseWrite::NotAnsi;
  // Same 255-byte cap as a read line: 128 Big5 characters (256 bytes) are TooLong, 127 (254 bytes)
  // pass.
  if (ansiLength(text) > kLineBytes) return PhraseWrite::TooLong;
  std::vector<std::wstring> entries = hundredEntries(path, placeholder);
  entries[entry] = text;
  return writeAnsiLines(path, entries) ? PhraseWrite::Written : PhraseWrite::Unwritable;
}

}  // namespace

std::wstring PhraseLibrary::indexPath() const { return folder_ + L"KCAD_PHS.IDX"; }

std::wstring PhraseLibrary::pagePath(int page) const {
  wchar_t name[16];
  // %02d pads to two digits: page 7 gives KCAD_07.PHS.
  std::swprintf(name, 16, L"KCAD_%02d.PHS", page);
  return folder_ + name;
}

std::vector<std::wstring> PhraseLibrary::titles() const { return hundredEntries(indexPath(), kMissingTitle); }

std::vector<std::wstring> PhraseLibrary::phrases(int page) const { return hundredEntries(pagePath(page), L""); }

PhraseWrite PhraseLibrary::setTitle(int entry, std::wstring_view text) const {
  return replaceEntry(indexPath(), kMissingTitle, entry, text);
}

PhraseWrite PhraseLibrary::setPhrase(int page, int entry, std::wstring_view text) const {
  // Only the page is checked here; replaceEntry checks the entry.
  if (page < 0 || page >= kPhrasePages) return PhraseWrite::Unwritable;
  return replaceEntry(pagePath(page), L"", entry, text);
}

}  // namespace core
