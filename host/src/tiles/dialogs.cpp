// Definition-file dialogs: loaded files by id, dialogs made from them (laid out at once, so their
// tiles can be sized and drawn before they show), and the platform dialog that shows one while
// ads_start_dialog runs. Image tiles keep their pictures in bitmaps of the tile's pixel size.
#include "dialogs.h"

#include <cwchar>
#include <map>
#include <memory>
#include <vector>

#include "dcl.h"
#include "host/slides.h"
#include "host/session.h"
#include "layout.h"
#include "lisp/interpreter.h"
#include "palette.h"
#include "platform/codepage.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/fonts.h"

struct AdsTile {};

namespace host::tiles {
namespace {

// Control ids for tiles whose key is neither accept nor cancel start here and count up in layout
// order: a dialog laid out as accept, text, cancel, edit gets IDOK, 1000, IDCANCEL, 1001.
constexpr int kFirstControlId = 1000;
// Byte limit passed to readFileBytes for one definition file.
constexpr std::size_t kMaxDclBytes = 4 << 20;

// Run-time state of one placed tile. It holds the value here rather than only in the control, so
// set_tile and get_tile work before the window exists.
struct TileState {
  PlacedTile placed;
  int controlId = 0;
  // Layout units converted with the dialog font's base units. ads_dimensions_tile reports this
  // size, and image bitmaps are made this size.
  plat::Rect pixels;
  std::wstring value;
  plat::Bitmap image;  // image tiles only
  // ads_action_tile and bindLispAction each clear the other member, so at most one of action and
  // lispAction is set.
  CLIENTFUNC action = nullptr;
  std::wstring lispAction;
  // Set by ads_mode_tile. onInitDialog applies it to controls that did not exist yet when
  // mode_tile was called.
  bool enabled = true;
};

class TileDialog;

}  // namespace
}  // namespace host::tiles

// The handle type of the dialog functions. Each one is owned by openDialogs, and x and y of -1
// keep the platform's position, because onInitDialog moves only when both are at least 0.
struct AdsDialog {
  host::tiles::DialogLayout layout;
  std::vector<host::tiles::TileState> tiles;
  int x = -1, y = -1;
  // Points to the stack TileDialog inside ads_start_dialog during doModal. Non-null marks a
  // running dialog for done_dialog, term_dialog and forgetDialogs.
  host::tiles::TileDialog* window = nullptr;  // while it runs
  // status and done are set only by ads_done_dialog. If the window closes any other way,
  // start_dialog reports DLGCANCEL.
  int status = DLGCANCEL;
  bool done = false;

  // A linear search in which an empty key never matches, so tiles without a key cannot be reached.
  // With duplicate keys the first tile in layout order wins.
  host::tiles::TileState* tile(std::wstring_view key) {
    for (auto& t : tiles)
      if (!key.empty() && t.placed.key == key) return &t;
    return nullptr;
  }
};

namespace host::tiles {
namespace {

// Parsed definition files by the id ads_load_dialog gave them.
std::map<int, DclFile>& loadedFiles() {
  static std::map<int, DclFile> files;
  return files;
}
// Owns every made dialog in order of making. The last one is currentDialog.
std::vector<std::unique_ptr<AdsDialog>>& openDialogs() {
  static std::vector<std::unique_ptr<AdsDialog>> dialogs;
  return dialogs;
}

// The image ads_start_image opened.
struct OpenImage {
  // Both are null when no image is open. The dialog is kept so forget can close the image when
  // that dialog goes away.
  AdsDialog* dialog = nullptr;
  TileState* tile = nullptr;
};
OpenImage& openImage() {
  static OpenImage image;
  return image;
}

// Average width and height of 9-point MS Shell Dlg, clamped to at least 1 so toPixels never scales
// a rectangle to zero.
plat::Point dialogBaseUnits() {
  plat::FontMetrics m = plat::Font::fromPoints(L"MS Shell Dlg", 9)->metrics();
  return {std::max(1, m.averageWidth), std::max(1, m.height)};
}

// A dot counts only when no slash or backslash follows it. So "dir.v2\\name" gets ".dcl" appended,
// while "name.dcl" does not.
bool hasExtension(std::wstring_view name) {
  std::size_t dot = name.rfind(L'.');
  return dot != std::wstring_view::npos && name.find_first_of(L"\\/", dot) == std::wstring_view::npos;
}

void runAction(AdsDialog& d, TileState& t, int reason);

// The platform dialog showing a definition-file dialog while it runs.
class TileDialog : public plat::Dialog {
 public:
  TileDialog(AdsDialog& d, plat::DialogTemplate tmpl, plat::Window* owner)
      : Dialog(std::move(tmpl), owner), d_(d) {}

  // Called at init and by ads_end_image, so drawing made while the dialog runs becomes visible.
  void showImage(const TileState& t) {
    if (auto* s = item<plat::Static>(t.controlId)) s->setBitmap(t.image);
  }

 protected:
  // Moves the dialog to x, y while keeping its size. It binds handlers, then pushes the image,
  // check and disabled states held in TileState, since those may have been set before the window
  // existed.
  bool onInitDialog() override {
    if (d_.x >= 0 && d_.y >= 0) {
      plat::Rect r = rect();
      move({d_.x, d_.y, d_.x + r.width(), d_.y + r.height()});
    }
    for (TileState& t : d_.tiles) {
      // Buttons are bound even without a key; runAction then finds no action and does nothing.
      if (!t.placed.key.empty() || t.placed.kind == TileKind::Button) bind(t);
      if (t.placed.kind == TileKind::Image || t.placed.kind == TileKind::ImageButton) showImage(t);
      if (t.placed.kind == TileKind::Toggle || t.placed.kind == TileKind::RadioButton)
        if (auto* b = item<plat::Button>(t.controlId)) b->setCheck(t.value == L"1" ? plat::BST_CHECKED : plat::BST_UNCHECKED);
      if (Window* w = child(t.controlId); w && !t.enabled) w->enable(false);
    }
    return true;
  }
  // Enter and Esc go through press, so a bound accept or cancel action runs instead of the dialog
  // closing at once.
  void onOK() override { press(L"accept", DLGOK); }
  void onCancel() override { press(L"cancel", DLGCANCEL); }

 private:
  // Edit boxes copy their text into value on every change, so get_tile sees typed text. Other
  // tiles run their action with reason 1 on a click; toggles and radio buttons first store "1" or
  // "0".
  void bind(TileState& t) {
    // d_.tiles is not resized after makeDialog, so this pointer stays valid for the window's life.
    TileState* state = &t;
    if (t.placed.kind == TileKind::EditBox) {
      onCommand(plat::EN_CHANGE, t.controlId, [this, state] { state->value = itemText(state->controlId); });
      return;
    }
    // These two controls are handled by onOK and onCancel, so binding them here would give them a
    // second handler.
    if (t.controlId == plat::IDOK || t.controlId == plat::IDCANCEL) return;  // onOK, onCancel
    onClicked(t.controlId, [this, state] {
      if (state->placed.kind == TileKind::Toggle || state->placed.kind == TileKind::RadioButton) {
        auto* b = item<plat::Button>(state->controlId);
        state->value = b && b->checked() ? L"1" : L"0";
      }
      runAction(d_, *state, 1);
    });
  }
  // The OK or Cancel tile: its action when one is bound, else the dialog ends with `status`.
  void press(const wchar_t* key, int status) {
    // Accept with no action bound ends the dialog with DLGOK. With an action bound, only that
    // action can end it, through ads_done_dialog.
    TileState* t = d_.tile(key);
    if (t && (t->action || !t->lispAction.empty()))
      runAction(d_, *t, 1);
    else
      ads_done_dialog(&d_, status);
  }

  AdsDialog& d_;
};

// A C action gets a packet with the dialog, the value and the reason, and nothing more runs.
// Otherwise $key, $value and $reason are set, and the LISP text is evaluated in the active
// session. LISP errors are caught and printed, so they do not leave the callback.
void runAction(AdsDialog& d, TileState& t, int reason) {
  if (t.action) {
    // The packet lives on the stack only for the call, and so does the value pointer into t.value.
    ads_callback_packet packet{&d, nullptr, t.value.c_str(), nullptr, reason, 0, 0};
    t.action(&packet);
    return;
  }
  if (t.lispAction.empty()) return;
  auto put = [](const wchar_t* name, resbuf* value) {
    acedPutSym(name, value);
    acutRelRb(value);
  };
  put(L"$key", acutBuildList(RTSTR, t.placed.key.c_str(), 0));
  put(L"$value", acutBuildList(RTSTR, t.value.c_str(), 0));
  put(L"$reason", acutBuildList(RTSHORT, reason, 0));
  Session* session = Session::active();
  // The symbols are already set when no session is active; the expression is just not evaluated.
  if (!session) return;
  try {
    session->eval(t.lispAction);
  } catch (const lisp::Error& e) {
    session->print(L"\n; error: " + std::wstring(e.message()) + L"\n");
  }
}

// The platform template of a laid-out dialog: one control per tile (an edit box gets its label
// as a text of its own), placed in dialog units.
plat::DialogTemplate templateOf(AdsDialog& d) {
  plat::DialogTemplate tmpl;
  tmpl.caption = d.layout.caption;
  tmpl.cx = d.layout.width;
  tmpl.cy = d.layout.height;
  tmpl.style = plat::WS_CAPTION | plat::WS_SYSMENU | plat::DS_MODALFRAME;
  // Tiles appear in the template in layout order, which gives the tab order.
  for (TileState& t : d.tiles) {
    const plat::Rect& u = t.placed.units;
    auto add = [&](const wchar_t* cls, const std::wstring& text, plat::Rect r, unsigned style, int id) {
      tmpl.controls.push_back({cls, text, id, r.left, r.top, r.width(), r.height(), style | plat::WS_VISIBLE, 0});
    };
    using namespace plat;
    switch (t.placed.kind) {
      // A text tile shows its value when one is set, else its label.
      case TileKind::Text: add(L"Static", t.value.empty() ? t.placed.label : t.value, u, SS_LEFT, t.controlId); break;
      case TileKind::Button:
        add(L"Button", t.placed.label, u, (t.placed.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, t.controlId);
        break;
      case TileKind::Image: add(L"Static", L"", u, SS_BITMAP, t.controlId); break;
      case TileKind::ImageButton: add(L"Static", L"", u, SS_BITMAP | SS_NOTIFY, t.controlId); break;
      case TileKind::EditBox: {  // the label beside the edit, as wide as its characters
        int labelWidth = host::tiles::labelWidth(t.placed.label);
        // The label gets id -1, so no tile function can address it. It sits 2 units below the
        // edit's top, and the edit starts 4 units after it: the label "Name" is 16 wide, so the
        // edit begins at left + 20.
        if (labelWidth) add(L"Static", t.placed.label, {u.left, u.top + 2, u.left + labelWidth, u.bottom}, SS_LEFT, -1);
        int editLeft = labelWidth ? u.left + labelWidth + 4 : u.left;
        add(L"Edit", t.value, {editLeft, u.top, u.right, u.bottom}, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, t.controlId);
        break;
      }
      case TileKind::Toggle: add(L"Button", t.placed.label, u, BS_AUTOCHECKBOX | WS_TABSTOP, t.controlId); break;
      case TileKind::RadioButton: add(L"Button", t.placed.label, u, BS_AUTORADIOBUTTON | WS_TABSTOP, t.controlId); break;
      case TileKind::ListBox: add(L"ListBox", L"", u, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP, t.controlId); break;
      case TileKind::PopupList: add(L"ComboBox", L"", u, CBS_DROPDOWNLIST | WS_TABSTOP, t.controlId); break;
      case TileKind::BoxedColumn:
      // Boxed groups become group-box frames with id -1. Plain columns, rows and spacers reach the
      // default case and make no control.
      case TileKind::BoxedRow: add(L"Button", t.placed.label, u, BS_GROUPBOX, -1); break;
      default: break;
    }
  }
  return tmpl;
}

// *hdlg is nulled first, so every failure leaves it null. An unknown file id, a missing name or a
// layout error gives RTERROR. On success the dialog joins openDialogs and becomes currentDialog.
int makeDialog(const ACHAR* name, int dclId, int x, int y, ads_hdlg* hdlg) {
  if (hdlg) *hdlg = nullptr;
  auto file = loadedFiles().find(dclId);
  if (!name || !hdlg || file == loadedFiles().end()) return RTERROR;
  const Tile* def = file->second.find(name);
  if (!def) return RTERROR;
  auto d = std::make_unique<AdsDialog>();
  try {
    d->layout = layOut(file->second, *def);
  } catch (const DclError&) {
    return RTERROR;
  }
  plat::Point base = dialogBaseUnits();
  int nextId = kFirstControlId;
  for (const PlacedTile& p : d->layout.tiles) {
    TileState t;
    t.placed = p;
    t.value = p.value;
    t.controlId = p.key == L"accept" ? plat::IDOK : p.key == L"cancel" ? plat::IDCANCEL : nextId++;
    t.pixels = toPixels(p.units, base);
    if (p.kind == TileKind::Image || p.kind == TileKind::ImageButton)
      t.image = plat::Bitmap(t.pixels.width(), t.pixels.height(), colourOfIndex(p.color));
    d->tiles.push_back(std::move(t));
  }
  d->x = x;
  d->y = y;
  *hdlg = d.get();
  openDialogs().push_back(std::move(d));
  return RTNORM;
}

// The open image is closed when it belongs to this dialog, so later image calls cannot reach a
// destroyed tile. The AdsDialog is then destroyed.
void forget(ads_hdlg hdlg) {
  auto& all = openDialogs();
  if (openImage().dialog == hdlg) openImage() = {};
  std::erase_if(all, [hdlg](const std::unique_ptr<AdsDialog>& d) { return d.get() == hdlg; });
}

// Every tile function checks its handle here, so a forgotten handle gives RTERROR instead of being
// used.
bool isOpen(ads_hdlg hdlg) {
  for (auto& d : openDialogs())
    if (d.get() == hdlg) return true;
  return false;
}

// The image tile ads_start_image opened; null when none is.
TileState* imageTile() { return openImage().tile; }

}  // namespace

ads_hdlg currentDialog() { return openDialogs().empty() ? nullptr : openDialogs().back().get(); }

// Running dialogs stay, because their TileDialog refers to them. The open image is dropped only
// when its dialog is not running.
void forgetDialogs() {
  if (openImage().dialog && !openImage().dialog->window) openImage() = {};
  std::erase_if(openDialogs(), [](const std::unique_ptr<AdsDialog>& d) { return d->window == nullptr; });
  loadedFiles().clear();
}

// Replaces any C action on the tile. An unknown handle or key gives RTERROR.
int bindLispAction(ads_hdlg hdlg, const std::wstring& key, const std::wstring& expression) {
  if (!isOpen(hdlg)) return RTERROR;
  TileState* t = hdlg->tile(key);
  if (!t) return RTERROR;
  t->action = nullptr;
  t->lispAction = expression;
  return RTNORM;
}

}  // namespace host::tiles

using namespace host::tiles;

// On failure *dcl_id is -1. A name without an extension gets ".dcl", and the file is searched with
// acedFindFile. Its bytes are decoded from the ANSI code page before parsing.
int ads_load_dialog(const ACHAR* dclfile, int* dcl_id) {
  if (dcl_id) *dcl_id = -1;
  if (!dclfile || !dcl_id) return RTERROR;
  std::wstring name = dclfile;
  if (!hasExtension(name)) name += L".dcl";
  ACHAR path[512];
  if (acedFindFile(name.c_str(), path) != RTNORM) return RTERROR;
  auto bytes = plat::readFileBytes(path, kMaxDclBytes);
  if (!bytes) return RTERROR;
  try {
    static int nextId = 1;
    // Ids count from 1 and are never reused. An id is consumed even when readDcl then throws, so
    // after load 1 fails, the next load gets 2.
    int id = nextId++;
    loadedFiles()[id] = readDcl(plat::toWide(plat::CP_ACP, *bytes));
    *dcl_id = id;
  } catch (const DclError& e) {
    // Prints the found path and the parser's message, then fails.
    acutPrintf(L"\n對話框定義檔 %ls 有錯: %hs", path, e.what());
    return RTERROR;
  }
  return RTNORM;
}

// Made dialogs hold their own copy of the layout, so they outlive the file's unloading.
int ads_unload_dialog(int dcl_id) { return loadedFiles().erase(dcl_id) ? RTNORM : RTERROR; }

int ads_new_dialog(const ACHAR* dlgname, int dcl_id, CLIENTFUNC, ads_hdlg* hdlg) {
  return makeDialog(dlgname, dcl_id, -1, -1, hdlg);
}

int ads_new_positioned_dialog(const ACHAR* dlgname, int dcl_id, CLIENTFUNC, int x, int y, ads_hdlg* hdlg) {
  return makeDialog(dlgname, dcl_id, x, y, hdlg);
}

// status defaults to DLGCANCEL. Unknown or already running dialogs are refused. After doModal the
// dialog is forgotten, so the handle is invalid on return. RTERROR only means doModal returned -1.
int ads_start_dialog(ads_hdlg hdlg, int* status) {
  if (status) *status = DLGCANCEL;
  if (!isOpen(hdlg) || hdlg->window) return RTERROR;
  host::Session* session = host::Session::active();
  // Owned by the active session's main window, or by none without a session.
  TileDialog window(*hdlg, templateOf(*hdlg), session ? session->mainWindow() : nullptr);
  hdlg->window = &window;
  int result = window.doModal();
  hdlg->window = nullptr;
  int ended = hdlg->done ? hdlg->status : DLGCANCEL;
  forget(hdlg);
  if (status) *status = ended;
  return result == -1 ? RTERROR : RTNORM;
}

// Only a running dialog can be ended. The status is recorded, so ads_start_dialog reports it after
// doModal returns.
int ads_done_dialog(ads_hdlg hdlg, int status) {
  if (!isOpen(hdlg) || !hdlg->window) return RTERROR;
  hdlg->status = status;
  hdlg->done = true;
  hdlg->window->endDialog(status);
  return RTNORM;
}

// Refused while any dialog runs. Otherwise every made dialog and the open image are dropped.
int ads_term_dialog() {
  for (auto& d : openDialogs())
    if (d->window) return RTERROR;
  openDialogs().clear();
  openImage() = {};
  return RTNORM;
}

// Pixel size, cast to short.
int ads_dimensions_tile(ads_hdlg hdlg, const ACHAR* key, short* cx, short* cy) {
  TileState* t = isOpen(hdlg) && key ? hdlg->tile(key) : nullptr;
  if (!t || !cx || !cy) return RTERROR;
  *cx = static_cast<short>(t->pixels.width());
  *cy = static_cast<short>(t->pixels.height());
  return RTNORM;
}

// Check boxes and radio buttons take "1" as checked. Image tiles keep their picture, and other
// controls get the text.
int ads_set_tile(ads_hdlg hdlg, const ACHAR* key, const ACHAR* value) {
  TileState* t = isOpen(hdlg) && key && value ? hdlg->tile(key) : nullptr;
  if (!t) return RTERROR;
  t->value = value;
  if (hdlg->window) {
    if (auto* b = hdlg->window->item<plat::Button>(t->controlId); b && (b->isCheckBox() || b->isRadio()))
      b->setCheck(t->value == L"1" ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    else if (t->placed.kind != TileKind::Image && t->placed.kind != TileKind::ImageButton)
      hdlg->window->setItemText(t->controlId, t->value);
  }
  return RTNORM;
}

// value is emptied before the size check. With size 4, "abcd" fails with an empty string, while
// "abc" fits with its terminator.
int ads_get_tile(ads_hdlg hdlg, const ACHAR* key, ACHAR* value, std::size_t size) {
  TileState* t = isOpen(hdlg) && key ? hdlg->tile(key) : nullptr;
  if (!t || !value || size == 0) return RTERROR;
  value[0] = L'\0';
  if (t->value.size() >= size) return RTERROR;
  std::wcscpy(value, t->value.c_str());
  return RTNORM;
}

// A null action clears both the C and the LISP action.
int ads_action_tile(ads_hdlg hdlg, const ACHAR* key, CLIENTFUNC action) {
  TileState* t = isOpen(hdlg) && key ? hdlg->tile(key) : nullptr;
  if (!t) return RTERROR;
  t->action = action;
  t->lispAction.clear();
  return RTNORM;
}

// Only mode 0 (enable) and 1 (disable) are accepted.
int ads_mode_tile(ads_hdlg hdlg, const ACHAR* key, short mode) {
  TileState* t = isOpen(hdlg) && key ? hdlg->tile(key) : nullptr;
  if (!t || (mode != 0 && mode != 1)) return RTERROR;
  t->enabled = mode == 0;
  if (hdlg->window)
    if (plat::Window* w = hdlg->window->item(t->controlId)) w->enable(t->enabled);
  return RTNORM;
}

// Only image tiles can be opened. An image already open is replaced without being shown.
int ads_start_image(ads_hdlg hdlg, const ACHAR* key) {
  TileState* t = isOpen(hdlg) && key ? hdlg->tile(key) : nullptr;
  if (!t || (t->placed.kind != TileKind::Image && t->placed.kind != TileKind::ImageButton)) return RTERROR;
  openImage() = {hdlg, t};
  return RTNORM;
}

// Draws in the bitmap's pixel coordinates. Nothing shows until ads_end_image.
int ads_vector_image(short x1, short y1, short x2, short y2, short color) {
  TileState* t = imageTile();
  if (!t) return RTERROR;
  plat::DC dc(t->image);
  plat::Color c = colourOfIndex(color);
  dc.setPen({c, 1, plat::PenStyle::Solid});
  dc.line({x1, y1}, {x2, y2});
  dc.setPixel(x2, y2, c);  // the line includes its end point
  return RTNORM;
}

// The rectangle spans x1 to x1 + width and y1 to y1 + height.
int ads_fill_image(short x1, short y1, short width, short height, short color) {
  TileState* t = imageTile();
  if (!t) return RTERROR;
  plat::DC dc(t->image);
  dc.fillRect({x1, y1, x1 + width, y1 + height}, colourOfIndex(color));
  return RTNORM;
}

int ads_slide_image(short x1, short y1, short width, short height, const ACHAR* slnam) {
  TileState* t = imageTile();
  if (!t || !slnam || width <= 0 || height <= 0) return RTERROR;
  auto slide = host::slides::findSlide(slnam);
  if (!slide) return RTERROR;
  auto header = host::slides::readHeader(slide->bytes, slide->offset);
  if (!header || header->highX <= 0 || header->highY <= 0 || !(header->aspect > 0)) return RTERROR;
  // The slide's screen keeps its proportions, centred in the rectangle.
  double scale = std::min(width / header->aspect, double(height));
  double left = x1 + (width - scale * header->aspect) / 2, top = y1 + (height - scale) / 2;
  // Slide x runs from 0 to highX across the drawn width. Y is flipped because slide y grows
  // upward: with highY 200, y = 200 maps to top.
  auto map = [&](host::slides::Point p) {
    return plat::Point{int(left + p.x * scale * header->aspect / header->highX),
                       int(top + (header->highY - p.y) * scale / header->highY)};
  };
  plat::DC dc(t->image);
  // Vectors outside the rectangle do not mark the rest of the bitmap.
  dc.intersectClip({x1, y1, x1 + width, y1 + height});
  // Colour index 7 is used until a colour record arrives.
  plat::Color colour = colourOfIndex(7);
  host::slides::RecordSink sink;
  sink.colour = [&](int c) { colour = colourOfIndex(c); };
  sink.vector = [&](host::slides::Point a, host::slides::Point b) {
    dc.setPen({colour, 1, plat::PenStyle::Solid});
    plat::Point p = map(a), q = map(b);
    dc.line(p, q);
    dc.setPixel(q.x, q.y, colour);
  };
  host::slides::readRecords(slide->bytes, slide->offset, sink);
  return RTNORM;
}

// The image is closed even when showing fails, and RTERROR means none was open. When the dialog is
// not running yet, onInitDialog shows the bitmap later.
int ads_end_image() {
  OpenImage image = openImage();
  openImage() = {};
  if (!image.tile) return RTERROR;
  if (image.dialog->window) image.dialog->window->showImage(*image.tile);
  return RTNORM;
}
