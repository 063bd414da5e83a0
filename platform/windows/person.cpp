// The terminal person's hooks: who answers message boxes and hears of unshown dialogs.
#include "platform/person.h"

namespace plat::person {

namespace {

Asker& asker() {
  static Asker a;
  return a;
}

DialogNotice& notice() {
  static DialogNotice n;
  return n;
}

}  // namespace

void setAsker(Asker a) { asker() = std::move(a); }

std::optional<int> ask(const Question& question) {
  if (!asker()) return std::nullopt;
  return asker()(question);
}

void setDialogNotice(DialogNotice n) { notice() = std::move(n); }

void tellUnshownDialog(std::wstring_view caption) {
  if (notice()) notice()(caption);
}

}  // namespace plat::person
