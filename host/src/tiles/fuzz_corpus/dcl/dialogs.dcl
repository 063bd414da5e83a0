// two dialogs and a prototype
kbutton : button { width = 12; fixed_width = true; }
kcad_sld_win : dialog {
  label = "slide";
  : image { key = "slide"; width = 30; height = 12; color = -2; }
  ok_only;
}
other : dialog { label = "x";
  : boxed_column { label = "box";
    : row { : kbutton { key = "a"; label = "A"; } : toggle { key = "t"; label = "T"; } }
    : edit_box { key = "e"; label = "name"; edit_width = 8; }
  }
  ok_cancel;
}
