// The person at a screen: the lines they type into the main window's command line, read while
// the platform's message loop delivers their input; the close box ends the session.
#include "host/editor.h"
#include "host/session.h"
#include "main_window.h"
#include "platform/screen.h"
#include "view/command_line_view.h"

namespace host::editor {

namespace {

class ScreenLines : public LineSource {
 public:
  Line readLine(std::wstring_view prompt) override {
    Session* session = Session::active();
    auto* main = session ? dynamic_cast<MainWindow*>(session->mainWindow()) : nullptr;
    if (!main || !plat::screen()) return {Line::Ended, L""};
    CommandLineView& commandLine = main->commandLine();
    session->print(prompt);
    commandLine.beginEntry();
    plat::runMessageLoop([&] { return !plat::screen() || !main->exists() || !commandLine.entering(); });
    CommandLineView::Entry entry = commandLine.takeEntry();
    if (!entry.done || entry.closed) return {Line::Ended, L""};
    if (!entry.text) {
      session->print(L"\n");
      return {Line::Cancelled, L""};
    }
    session->print(*entry.text + L"\n");
    return {Line::Text, *entry.text};
  }
};

}  // namespace

std::unique_ptr<LineSource> screenLines() { return std::make_unique<ScreenLines>(); }

}  // namespace host::editor

namespace host::editor {

namespace {
Pointing& currentPointing() {
  static Pointing p;
  return p;
}
}  // namespace

const Pointing& pointing() { return currentPointing(); }

PointingScope::PointingScope(Pointing p) : saved_(currentPointing()) { currentPointing() = std::move(p); }
PointingScope::~PointingScope() { currentPointing() = saved_; }

}  // namespace host::editor
