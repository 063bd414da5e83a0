// The LISP dialog functions: each acts on the dialog made last by new_dialog (the one being set
// up, or the one running when called from an action), through the same functions modules use.
#include <string>

#include "dialogs.h"
#include "lisp/interpreter.h"

namespace host::tiles {

namespace {

using lisp::Error;
using lisp::Value;
using Args = std::span<const Value>;

// Returns a reference into the argument's own string, so it stays valid as long as the argument
// does; any non-string raises the LISP bad-argument error with the value printed.
const std::wstring& text(const Value& v) {
  if (!v.isString()) throw Error(L"bad argument type: stringp " + lisp::prin1String(v));
  return v.asString();
}

// Clamps rather than wraps into short range: 40000 becomes 32767 and -40000 becomes -32768; a
// non-integer raises the fixnump error.
short shortArg(const Value& v) {
  if (!v.isInt()) throw Error(L"bad argument type: fixnump: " + lisp::prin1String(v));
  int i = v.asInt();
  return static_cast<short>(i < -32768 ? -32768 : i > 32767 ? 32767 : i);
}

Value loadDialog(lisp::Interpreter&, Args a) {
  lisp::arity(a, 1, 1);
  // Starts at -1, which the caller gets back when ads_load_dialog does not set it; the test
  // expects -1 for a missing file.
  int id = -1;
  ads_load_dialog(text(a[0]).c_str(), &id);
  return Value::integer(id);
}

// (new_dialog name id [default-action [screen-point]]): the default action is not kept; tiles
// act through action_tile.
Value newDialog(lisp::Interpreter&, Args a) {
  // The id is type-checked here, before the name is read at the call below, so a bad id is
  // reported first.
  lisp::arity(a, 2, 4);
  if (!a[1].isInt()) throw Error(L"bad argument type: fixnump: " + lisp::prin1String(a[1]));
  int x = -1, y = -1;
  // The screen point counts only as a list of at least two numbers, truncated to int (for example
  // (100.7 50) gives 100,50); anything else leaves -1,-1.
  if (a.size() == 4 && a[3].isCons()) {
    auto pt = a[3].listToVector();
    if (pt.size() >= 2 && pt[0].isNumber() && pt[1].isNumber()) x = int(pt[0].asNumber()), y = int(pt[1].asNumber());
  }
  ads_hdlg hdlg = nullptr;
  // The handle is not handed back to LISP; every later builtin finds the dialog through
  // currentDialog().
  int rc = ads_new_positioned_dialog(text(a[0]).c_str(), a[1].asInt(), nullptr, x, y, &hdlg);
  return Value::boolean(rc == RTNORM);
}

Value startDialog(lisp::Interpreter&, Args a) {
  lisp::arity(a, 0, 0);
  int status = DLGCANCEL;
  // The status is filled by the running dialog, for example 7 from a (done_dialog 7) in an action;
  // with no dialog to start the result is nil.
  if (ads_start_dialog(currentDialog(), &status) != RTNORM) return Value::nil();  // none made
  return Value::integer(status);
}

Value doneDialog(lisp::Interpreter&, Args a) {
  lisp::arity(a, 0, 1);
  // With no argument the status is DLGOK; a given one is clamped to short range.
  int status = a.empty() ? int(DLGOK) : shortArg(a[0]);
  if (ads_done_dialog(currentDialog(), status) != RTNORM) return Value::nil();
  // Success always gives the list (0 0).
  return Value::makeList({Value::integer(0), Value::integer(0)});
}

}  // namespace

// Registers each dialog builtin under its LISP name; the lambdas keep no state, so registering
// once is enough.
void defineTileBuiltins() {
  using I = lisp::Interpreter;
  I::defineBuiltin(L"load_dialog", loadDialog);
  I::defineBuiltin(L"unload_dialog", [](I&, Args a) {
    lisp::arity(a, 1, 1);
    ads_unload_dialog(shortArg(a[0]));
    return Value::nil();
  });
  I::defineBuiltin(L"new_dialog", newDialog);
  I::defineBuiltin(L"start_dialog", startDialog);
  I::defineBuiltin(L"done_dialog", doneDialog);
  I::defineBuiltin(L"term_dialog", [](I&, Args a) {
    lisp::arity(a, 0, 0);
    ads_term_dialog();
    return Value::nil();
  });
  I::defineBuiltin(L"action_tile", [](I&, Args a) {
    lisp::arity(a, 2, 2);
    // The second argument is LISP source text bound to the tile key, run later when the tile acts;
    // T when the binding succeeds.
    return Value::boolean(bindLispAction(currentDialog(), text(a[0]), text(a[1])) == RTNORM);
  });
  I::defineBuiltin(L"set_tile", [](I&, Args a) {
    lisp::arity(a, 2, 2);
    // Returns the value string itself on success, so (set_tile k v) evaluates to v.
    return ads_set_tile(currentDialog(), text(a[0]).c_str(), text(a[1]).c_str()) == RTNORM ? a[1] : Value::nil();
  });
  I::defineBuiltin(L"get_tile", [](I&, Args a) {
    lisp::arity(a, 1, 1);
    // Fixed 4096-character buffer that ads_get_tile fills with the tile's value.
    ACHAR value[4096];
    if (ads_get_tile(currentDialog(), text(a[0]).c_str(), value) != RTNORM) return Value::nil();
    return Value::string(value);
  });
  I::defineBuiltin(L"mode_tile", [](I&, Args a) {
    lisp::arity(a, 2, 2);
    ads_mode_tile(currentDialog(), text(a[0]).c_str(), shortArg(a[1]));
    return Value::nil();
  });
  // Shared by dimx_tile and dimy_tile; x picks the width, otherwise the height; nil when the tile
  // cannot be measured, for example after the dialog has ended.
  auto dimension = [](Args a, bool x) {
    lisp::arity(a, 1, 1);
    short cx = 0, cy = 0;
    if (ads_dimensions_tile(currentDialog(), text(a[0]).c_str(), &cx, &cy) != RTNORM) return Value::nil();
    return Value::integer(x ? cx : cy);
  };
  I::defineBuiltin(L"dimx_tile", [dimension](I&, Args a) { return dimension(a, true); });
  I::defineBuiltin(L"dimy_tile", [dimension](I&, Args a) { return dimension(a, false); });
  I::defineBuiltin(L"start_image", [](I&, Args a) {
    lisp::arity(a, 1, 1);
    return ads_start_image(currentDialog(), text(a[0]).c_str()) == RTNORM ? a[0] : Value::nil();
  });
  I::defineBuiltin(L"vector_image", [](I&, Args a) {
    lisp::arity(a, 5, 5);
    // All five arguments are clamped to short; the result is the last one, the colour.
    ads_vector_image(shortArg(a[0]), shortArg(a[1]), shortArg(a[2]), shortArg(a[3]), shortArg(a[4]));
    return a[4];
  });
  I::defineBuiltin(L"fill_image", [](I&, Args a) {
    lisp::arity(a, 5, 5);
    // Same argument handling as vector_image: five clamped integers, the colour returned.
    ads_fill_image(shortArg(a[0]), shortArg(a[1]), shortArg(a[2]), shortArg(a[3]), shortArg(a[4]));
    return a[4];
  });
  I::defineBuiltin(L"slide_image", [](I&, Args a) {
    lisp::arity(a, 5, 5);
    // The fifth argument here is the slide's name rather than a colour, and it is what is
    // returned.
    ads_slide_image(shortArg(a[0]), shortArg(a[1]), shortArg(a[2]), shortArg(a[3]), text(a[4]).c_str());
    return a[4];
  });
  I::defineBuiltin(L"end_image", [](I&, Args a) {
    lisp::arity(a, 0, 0);
    ads_end_image();
    return Value::nil();
  });
}

}  // namespace host::tiles
