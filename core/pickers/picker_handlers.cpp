// Argument checking and results of the pickers' LISP functions; the dialogs do the rest.
#include "pickers/picker_handlers.h"

#include "frame/module.h"
#include "lisp_results.h"
#include "pickers/ansi_lines.h"
#include "pickers/help_text.h"
#include "pickers/list_file.h"
#include "pickers/picker_dialogs.h"
#include "platform/resources.h"

namespace core::fn {

namespace {

// The strings of a list argument starting at its RTLB, and the node after its RTLE; a dot
// before the tail is passed over, so (a . b) gives a and b. Other kinds of item are skipped.
const resbuf* takeStrings(const resbuf* node, std::vector<std::wstring>& out) {
  int depth = 0;
  for (; node; node = node->rbnext) {
    if (node->restype == RTLB) ++depth;
    else if (node->restype == RTLE && --depth == 0) return node->rbnext;
    else if (node->restype == RTSTR && depth == 1) out.push_back(node->resval.rstring);
  }
  return nullptr;
}

const resbuf* lastOf(const resbuf* node) {
  while (node && node->rbnext) node = node->rbnext;
  return node;
}

}  // namespace

int kce(resbuf* args) {
  TextInput input;
  if (args) {
    if (args->restype == RTNIL) {
      input.okText = L"下一行";
    } else if (args->restype == RTSTR) {
      input.text = args->resval.rstring;
      if (args->rbnext && args->rbnext->restype == RTSTR) input.title = args->rbnext->resval.rstring;
    } else if (args->restype == RTLB) {
      std::vector<std::wstring> parts;
      takeStrings(args, parts);
      if (!parts.empty()) input.text = parts[0];
      if (parts.size() > 1) input.title = parts[1];  // further items are ignored
    } else if (args->restype != RTT) {
      return RTNORM;  // neither text, list, nil nor the lone T
    }
    input.phraseButton = lastOf(args)->restype == RTT;
  }
  plat::ResourceOverride own(kc::thisModule().resources());
  if (auto text = inputText(input)) acedRetStr(text->c_str());
  return RTNORM;
}

int k_phrase(resbuf*) {
  plat::ResourceOverride own(kc::thisModule().resources());
  auto choice = pickPhrase(true);
  if (!choice) return RTNORM;
  if (!choice->selected.empty()) returnStringList(choice->selected);
  else if (choice->phrase) acedRetStr(choice->phrase->c_str());
  return RTNORM;
}

int chhlp(resbuf* args) {
  if (!args || args->restype != RTSTR) return RTNORM;
  std::wstring topic = args->resval.rstring;
  resbuf* folder = nullptr;
  bool known = acedGetSym(L"khlp", &folder) == RTNORM && folder && folder->restype == RTSTR;
  std::wstring helpFolder = known ? folder->resval.rstring : L"";
  acutRelRb(folder);
  if (!known) {
    acutPrintf(L"\nKCAD內部錯誤: KHLP");
    return RTNORM;
  }
  plat::ResourceOverride own(kc::thisModule().resources());
  showHelp(helpSection(helpFolder, topic));
  acedRetNil();
  return RTNORM;
}

int k_listsel(resbuf* args) {
  if (!args || args->restype != RTSTR) return RTNORM;
  std::wstring title = args->resval.rstring;
  const resbuf* source = args->rbnext;
  if (!source) return RTNORM;
  std::vector<std::wstring> entries;
  const resbuf* after = nullptr;
  if (source->restype == RTSTR) {
    entries = listFileEntries(source->resval.rstring);
    after = source->rbnext;
  } else if (source->restype == RTLB) {
    after = takeStrings(source, entries);
  } else {
    return RTNORM;  // nil (no entries) or another kind: nothing to pick from
  }
  std::optional<std::wstring> prompt;
  if (after && after->restype == RTSTR) prompt = after->resval.rstring;
  plat::ResourceOverride own(kc::thisModule().resources());
  if (auto chosen = pickFromList(title, prompt, entries)) acedRetStr(chosen->c_str());
  return RTNORM;
}

}  // namespace core::fn
