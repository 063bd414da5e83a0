// The host's main window: the top-level frame a session opens, titled with the host's name and
// the current drawing, and made the platform's main window while it lives. Under its caption the
// drawing view, and at the bottom the command line.
#pragma once

#include <string>
#include <string_view>

#include "platform/window.h"

namespace host {

class CommandLineView;
class DrawingView;

class MainWindow : public plat::Window {
 public:
  MainWindow();  // created, shown and made the platform's main window
  ~MainWindow() override;
  // Shows the current drawing's name in the caption: "KORA CAD 主機 - [Drawing1.dwg]".
  void showDrawing(std::wstring_view drawingName);
  CommandLineView& commandLine() { return *commandLine_; }
  DrawingView& drawingView() { return *drawingView_; }

  void onPaint(plat::DC& dc) override;
  void onSize() override;
  // Keys typed anywhere in the window go to the command line, as in the host.
  bool onKeyDown(int virtualKey) override;
  void onChar(wchar_t c) override;
  void onCloseBox() override;

 private:
  CommandLineView* commandLine_ = nullptr;
  DrawingView* drawingView_ = nullptr;
};

// The caption for a drawing.
std::wstring mainWindowTitle(std::wstring_view drawingName);

}  // namespace host
