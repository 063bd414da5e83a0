// Laying out a dialog of a definition file: references to prototypes and the built-in tile
// groups (ok_only, ok_cancel...) are expanded, every tile is measured in dialog units (a
// character is 4 units wide and 8 high, as the definition language counts widths and heights in
// characters) and placed, and the dialog's client size is found.
#pragma once

#include <string>
#include <vector>

#include "dcl.h"
#include "platform/graphics.h"

namespace host::tiles {

enum class TileKind { Dialog, Column, Row, BoxedColumn, BoxedRow, Text, Button, Image, ImageButton,
                      EditBox, Toggle, RadioButton, ListBox, PopupList, Spacer };

struct PlacedTile {
  TileKind kind = TileKind::Spacer;
  std::wstring key, label, value;
  int color = -15;  // an image's background colour
  bool isDefault = false;
  plat::Rect units;  // in dialog units of the dialog's client area
};

struct DialogLayout {
  std::wstring caption;
  int width = 0, height = 0;  // client area, dialog units
  std::vector<PlacedTile> tiles;  // every placed tile but the dialog itself, in tab order
};

// Lays out the definition `name` of the file; throws DclError (line 0) when it is not a dialog
// or uses a prototype recursively.
DialogLayout layOut(const DclFile& file, const Tile& dialog);

// Width of a label in dialog units: a Latin character is a character wide, a Chinese one two.
int labelWidth(const std::wstring& text);

// Dialog units to pixels for a font's base units, as the platform's dialogs map them.
plat::Rect toPixels(plat::Rect units, plat::Point base);

}  // namespace host::tiles
