// The host's main window: a captioned frame over the drawing view and the command line. It owns
// the dialogs the modules open on the host's behalf, so a modal dialog disables it while it
// runs, and it stops being the platform's main window when it goes.
#include "main_window.h"

#include <algorithm>

#include "host/session.h"
#include "host/windows.h"
#include "view/command_line_view.h"
#include "view/drawing_view.h"

namespace host {

namespace {

constexpr int kWidth = 1280, kHeight = 800;

}  // namespace

std::wstring mainWindowTitle(std::wstring_view drawingName) {
  return L"KORA CAD 主機 - [" + std::wstring(drawingName) + L"]";
}

MainWindow::MainWindow() {
  plat::Size screen = plat::screenSize();
  int w = std::min(kWidth, screen.cx), h = std::min(kHeight, screen.cy);
  int x = (screen.cx - w) / 2, y = (screen.cy - h) / 2;
  create(nullptr, 0, mainWindowTitle(L""), {x, y, x + w, y + h},
         plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_THICKFRAME);
  setClassName(L"KoraCadMainFrame");
  drawingView_ = adopt(std::make_unique<DrawingView>());
  drawingView_->create(this, 0, L"", {}, plat::WS_CHILD | plat::WS_VISIBLE);
  commandLine_ = adopt(std::make_unique<CommandLineView>());
  commandLine_->create(this, 0, L"", {}, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP);
  onSize();
  show(true);
  plat::setMainWindow(this);
}

MainWindow::~MainWindow() {
  if (plat::mainWindow() == this) plat::setMainWindow(nullptr);
  destroy();
  plat::collectDestroyedWindows();
}

void MainWindow::showDrawing(std::wstring_view drawingName) { setText(mainWindowTitle(drawingName)); }

void MainWindow::onSize() {
  if (!commandLine_ || !drawingView_) return;
  plat::Rect r = clientRect();
  int lineHeight = CommandLineView::heightFor(CommandLineView::kShownLines + 1);
  drawingView_->move({r.left, r.top, r.right, std::max(r.top, r.bottom - lineHeight)});
  commandLine_->move({r.left, std::max(r.top, r.bottom - lineHeight), r.right, r.bottom});
}

void MainWindow::onPaint(plat::DC& dc) { dc.fillRect(clientRect(), plat::colors::face); }

bool MainWindow::onKeyDown(int virtualKey) { return commandLine_->onKeyDown(virtualKey) || drawingView_->onKeyDown(virtualKey); }

void MainWindow::onChar(wchar_t c) { commandLine_->onChar(c); }

void MainWindow::onCloseBox() { commandLine_->close(); }

}  // namespace host

plat::Window* adsw_acadMainWnd() {
  host::Session* session = host::Session::active();
  return session ? session->mainWindow() : nullptr;
}
