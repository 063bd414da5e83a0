// The receiver window.
#include "tray/commander.h"

#include "platform/resources.h"
#include "tray/tray_bridge.h"

namespace core {

Commander::Commander() {
  setClassName(L"kcCommander");
  const plat::DialogTemplate* dialog = plat::findDialog(IDD_COMMANDER);
  std::wstring caption = dialog ? dialog->caption : L"KORA CAD Commander";
  create(nullptr, IDD_COMMANDER, caption, {0, 0, 1, 1}, plat::WS_POPUP | plat::WS_CAPTION);
  port_ = std::make_unique<plat::WindowPort>(
      caption, L"kcCommander", [this](const plat::PortMessage& m) { return onCopyData(m); });
}

Commander::~Commander() {
  port_.reset();
  destroy();
}

std::intptr_t Commander::onCopyData(const plat::PortMessage& message) {
  if (message.message != plat::WM_COPYDATA) return 0;
  // At most cbData / 2 characters, up to the terminator.
  std::wstring text = plat::textFromUtf16Bytes(message.data.bytes);
  reply_ = text.size() <= kReplyLimit ? text : L"";
  // It would minimise itself here; hidden, it has nothing to show. The default answer follows.
  return 0;
}

}  // namespace core
