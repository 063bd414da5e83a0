// Dialogs from dialog-definition (DCL) files, as programs open them through the host: load a
// file, make one of its dialogs, size and draw its image tiles, set and read tiles, bind actions
// and run the dialog modally. Colours are the host's 256 colour indexes (0 black, 1 red ... 7
// white ... 250-255 greys) and the negative dialog colours (-2 the drawing background, -15 the
// dialog face, -16 the dialog text, -18 the dialog's lines).
//
// Image drawing goes to the tile opened by the last ads_start_image and shows when
// ads_end_image is called; coordinates are pixels from the tile's top-left corner, and nothing
// is drawn outside the tile.
#pragma once

#include <cstddef>

#include "host/ads.h"

struct AdsDialog;
using ads_hdlg = AdsDialog*;
struct AdsTile;
using ads_htile = AdsTile*;

// What an action of a tile is told.
struct ads_callback_packet {
  ads_hdlg dialog;
  ads_htile tile;
  const ACHAR* value;
  void* client_data;
  int reason;  // 1 selected, 4 double-clicked
  long x, y;   // an image button's click point
};
using CLIENTFUNC = void (*)(ads_callback_packet* packet);

// Statuses ads_start_dialog reports besides the one ads_done_dialog gave.
enum { DLGCANCEL = 0, DLGOK = 1, DLGALLDONE = -1, DLGSTATUS = 2 };

// A definition file by name (found on the support path, ".dcl" added when the name has no
// extension): RTNORM with its id (positive), RTERROR when it cannot be found or read.
int ads_load_dialog(const ACHAR* dclfile, int* dcl_id);
int ads_unload_dialog(int dcl_id);
// Makes a dialog of a loaded file, not shown yet; RTERROR when the id or the name is unknown.
// The positioned form puts its top-left corner at (x, y) on the screen (-1, -1: centred).
int ads_new_dialog(const ACHAR* dlgname, int dcl_id, CLIENTFUNC def_callback, ads_hdlg* hdlg);
int ads_new_positioned_dialog(const ACHAR* dlgname, int dcl_id, CLIENTFUNC def_callback, int x, int y,
                              ads_hdlg* hdlg);
// Shows the dialog and runs it until ads_done_dialog or a close; the status it ended with.
int ads_start_dialog(ads_hdlg hdlg, int* status);
int ads_done_dialog(ads_hdlg hdlg, int status);
// Frees a dialog that was made but is no longer wanted (ads_start_dialog frees it itself).
int ads_term_dialog();

// Tiles by key.
int ads_dimensions_tile(ads_hdlg hdlg, const ACHAR* key, short* cx, short* cy);  // pixels
int ads_set_tile(ads_hdlg hdlg, const ACHAR* key, const ACHAR* value);
int ads_get_tile(ads_hdlg hdlg, const ACHAR* key, ACHAR* value, std::size_t size);  // RTERROR: too long
template <std::size_t N>
int ads_get_tile(ads_hdlg hdlg, const ACHAR* key, ACHAR (&value)[N]) {
  return ads_get_tile(hdlg, key, value, N);
}
int ads_action_tile(ads_hdlg hdlg, const ACHAR* key, CLIENTFUNC action);
int ads_mode_tile(ads_hdlg hdlg, const ACHAR* key, short mode);  // 0 enable, 1 disable

// Image tiles.
int ads_start_image(ads_hdlg hdlg, const ACHAR* key);
int ads_vector_image(short x1, short y1, short x2, short y2, short color);
int ads_fill_image(short x1, short y1, short width, short height, short color);
// A slide ("name" or "library(name)", found on the support path) scaled into the rectangle.
int ads_slide_image(short x1, short y1, short width, short height, const ACHAR* slnam);
int ads_end_image();

// Finds a file as the host does: the name as given, else in each folder of the support path.
// RTNORM with the full path, RTERROR when it is not found or the path does not fit.
int acedFindFile(const ACHAR* fname, ACHAR* result, std::size_t size);
template <std::size_t N>
int acedFindFile(const ACHAR* fname, ACHAR (&result)[N]) {
  return acedFindFile(fname, result, N);
}
