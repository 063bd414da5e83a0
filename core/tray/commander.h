// kcCommander, the hidden window that receives the tray program's replies during one `sql` call:
// a modeless dialog from resource 273 ("KORA CAD Commander"), without owner or controls, clipped
// to one pixel and never shown. The tray finds it by its caption among this process's windows.
#pragma once

#include <memory>
#include <string>

#include "platform/copydata.h"
#include "platform/window.h"

namespace core {

class Commander : public plat::Window {
 public:
  // Needs kcCore's resources current.
  Commander();
  ~Commander() override;
  // The last reply taken; empty when none came.
  const std::wstring& reply() const { return reply_; }

  // The reply buffer's 260 characters: a reply of more than 259 is not taken.
  static constexpr std::size_t kReplyLimit = 259;

 private:
  std::intptr_t onCopyData(const plat::PortMessage& message);

  std::wstring reply_;
  std::unique_ptr<plat::WindowPort> port_;
};

}  // namespace core
