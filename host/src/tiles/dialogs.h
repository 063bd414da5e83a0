// The host's definition-file dialogs behind adsdlg.h, and what the LISP dialog functions share
// with them: the dialog being set up or run most recently (the one LISP's tile functions act on)
// and the actions LISP binds to tiles.
#pragma once

#include <string>

#include "host/adsdlg.h"

namespace host::tiles {

ads_hdlg currentDialog();  // null when no dialog is made or running
// Binds a LISP expression (text) to a tile, evaluated with $key, $value and $reason set.
int bindLispAction(ads_hdlg hdlg, const std::wstring& key, const std::wstring& expression);
void defineTileBuiltins();
// Forgets every loaded file and every dialog not running: the session that used them ends.
void forgetDialogs();  // the LISP functions load_dialog, new_dialog, start_image...

}  // namespace host::tiles
