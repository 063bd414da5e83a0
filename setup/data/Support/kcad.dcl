// KORA CAD 對話框定義檔: 幻燈片視窗與文字視窗.
// 程式以 (setq kicon (load_dialog "kcad.dcl")) 載入, sldwin 以 kicon 開啟 kcad_sld_win.

kcad_sld_win : dialog {
  label = "幻燈片預覽";
  : image {
    key = "slide";
    width = 40;
    height = 14;
    color = -2;
  }
  ok_only;
}

kcad_txt_win : dialog {
  label = "KORA CAD 說明";
  : image {
    key = "text";
    width = 50;
    height = 16;
    color = -15;
  }
  ok_only;
}
